#include "machine/last_tool_file.h"
#include "machine/manual_tool_changer.h"
#include "machine/turret_tool_changer.h"
#include "sim_mill.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ruvize::testing {
namespace {

constexpr const char *kTurretMill = "Standard DC control,RX20 Axes,RX20 Spindle,None,"
                                    "Standard stepper control turret,Standard M codes";

// What the changer commanded on output latch 0, with where Z stood at that moment.
struct LatchEvent {
    int pocket;   // 0..7
    bool armOut;  // bit 3
    bool release; // bit 4
    double z;
};

class Turret : public SimMill {
public:
    Turret() : previous_(std::filesystem::current_path())
    {
        // "lasttool.par" lives in the working directory.
        std::filesystem::current_path(dir.path());
    }
    ~Turret() override { std::filesystem::current_path(previous_); }

    void SetUp() override
    {
        assemble(kTurretMill);
        ASSERT_EQ(axes().Home(), 0) << faultText();
        // Keep the waits short; the sequence does not depend on their length.
        turret().armTimeout = 3000;
        turret().grabTimeout = 2000;
        turret().releaseTimeout = 2000;
        // Z starts clear of the turret, below the switch.
        ASSERT_EQ(axes().MoveTo(axes().GetX(), axes().GetY(), -1.0, 2000), 0);
        board->onLatchWrite([this](int latch, std::uint8_t value) {
            if (latch != 0)
                return;
            LatchEvent event{value & 0x07, (value & 0x08) != 0, (value & 0x10) != 0,
                             board->axis(PlantAxis::Z).position()};
            // Only changes of the turret, arm and clamp outputs count.
            if (event.pocket != last_.pocket || event.armOut != last_.armOut ||
                event.release != last_.release)
                events.push_back(event);
            last_ = event;
        });
        const std::uint8_t start = board->latch(0);
        last_ = {start & 0x07, (start & 0x08) != 0, (start & 0x10) != 0, 0.0};
    }

    TurretToolChanger &turret()
    {
        return dynamic_cast<TurretToolChanger &>(machine->components().toolChanger());
    }
    // A tool in the spindle as the plant and the file both know it.
    void holdInSpindle(int tool)
    {
        board->toolChanger().setSpindleTool(tool);
        board->toolChanger().setPocketTool(tool - 1, 0);
        ASSERT_TRUE(writeLastTool(kLastToolFile, tool));
    }
    std::string lastTool() { return TempDir::read(dir.file(kLastToolFile)); }
    // Runs an action the first time the changer commands the output state.
    void whenCommanded(std::function<bool(std::uint8_t)> match,
                       std::function<void(SimulatedBoard &)> action)
    {
        auto done = std::make_shared<bool>(false);
        board->onLatchWrite([this, match, action, done](int latch, std::uint8_t value) {
            if (latch == 0 && !*done && match(value)) {
                *done = true;
                board->at(now() + 10, action);
            }
        });
    }
    void expectDrivesOff()
    {
        EXPECT_FALSE(board->spindleEnabled());
        for (int channel = 1; channel <= 3; ++channel)
            EXPECT_EQ(board->dacCommand(channel), 0) << "axis DAC " << channel;
    }

    std::vector<LatchEvent> events;

private:
    std::filesystem::path previous_;
    LatchEvent last_{};
};

TEST_F(Turret, ChangesFromToolThreeToToolSevenThroughTheWholeSequence)
{
    holdInSpindle(3);
    const double clamp = turret().clampHeight;
    const double clear = turret().clearHeight;
    ASSERT_EQ(turret().ChangeTool(7), 0) << faultText();
    EXPECT_FALSE(fault().pending());

    struct Expected {
        int pocket;
        bool armOut;
        bool release;
        double z;
    };
    // Tool 3 goes back into pocket 3 at the clamp height, Z rises clear, the turret turns to
    // pocket 7 with the arm in, Z comes down onto tool 7, the clamp grabs, the arm swings out.
    const Expected expected[] = {
        {2, true, false, clamp}, {2, false, false, clamp}, {2, false, true, clamp},
        {6, false, true, clear}, {6, false, false, clamp}, {6, true, false, clamp},
    };
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].pocket, expected[i].pocket);
        EXPECT_EQ(events[i].armOut, expected[i].armOut);
        EXPECT_EQ(events[i].release, expected[i].release);
        EXPECT_NEAR(events[i].z, expected[i].z, 0.05);
    }
    EXPECT_EQ(board->toolChanger().spindleTool(), 7);
    EXPECT_EQ(board->toolChanger().pocketTool(2), 3);
    EXPECT_EQ(board->toolChanger().pocketTool(6), 0);
    EXPECT_EQ(board->toolChanger().arm(), 1.0);
    EXPECT_EQ(turret().CurrentTool(), 7);
    EXPECT_EQ(lastTool(), "7\n");
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Turret, ARunningSpindleIsStoppedSoTheChangeReallyHappens)
{
    holdInSpindle(3);
    ASSERT_EQ(spindle().SetSpeed(1000), 0) << faultText();
    ASSERT_EQ(turret().ChangeTool(7), 0) << faultText();
    EXPECT_EQ(board->toolChanger().spindleTool(), 7);
    EXPECT_EQ(board->toolChanger().pocketTool(2), 3);
    EXPECT_EQ(spindle().command, 0);
}

TEST_F(Turret, TheToolAlreadyInTheSpindleNeedsNothing)
{
    holdInSpindle(5);
    const double z = board->axis(PlantAxis::Z).position();
    EXPECT_EQ(turret().ChangeTool(5), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(board->axis(PlantAxis::Z).position(), z, 0.01);
    EXPECT_EQ(lastTool(), "5\n");
}

TEST_F(Turret, DamagedHeightsAndFeedChangeAtTheDefaultsInsteadOfAtZeroOrNever)
{
    // "nan" once put the clamp height at Z 0 and the run reported success; "inf" and a feed of
    // 1e-300 made Z moves that never ended.
    dir.write("zezerizo.ini", "[MDCToolchanger]\ntoolz1=nan\ntoolz2=inf\nzfeed=1e-300\n");
    turret().LoadSettings();
    holdInSpindle(3);
    const std::int64_t start = now();
    ASSERT_EQ(turret().ChangeTool(5), 0) << faultText();
    EXPECT_LT(now() - start, 60000000);
    ASSERT_FALSE(events.empty());
    // The old tool goes back and the new one is taken at the default clamp height.
    EXPECT_NEAR(events.front().z, -84.85, 0.05);
    EXPECT_NEAR(events.back().z, -84.85, 0.05);
    EXPECT_EQ(board->toolChanger().spindleTool(), 5);
    EXPECT_EQ(messages.shown().size(), 3u);
}

// The spindle encoder lost at any moment of a change: the change always ends, with the spindle
// drive off (before, an orientation waited for the index mark for ever).
class TurretLosingTheSpindleEncoder : public Turret,
                                      public ::testing::WithParamInterface<std::int64_t> {};

TEST_P(TurretLosingTheSpindleEncoder, EndsTheChangeWithTheDrivesOff)
{
    holdInSpindle(3);
    board->at(now() + GetParam(), [](SimulatedBoard &b) { b.cutEncoder(3, true); });
    const std::int64_t start = now();
    const int status = turret().ChangeTool(7);
    EXPECT_LT(now() - start, 40000000);
    if (status != 0) {
        EXPECT_TRUE(fault().pending());
        EXPECT_EQ(lastTool(), "-1\n");
        expectDrivesOff();
    } else {
        EXPECT_EQ(lastTool(), "7\n");
    }
    EXPECT_FALSE(board->spindleEnabled());
}

// From before the first orientation to past the last one, 0.3 s apart (a change takes ~9 s).
INSTANTIATE_TEST_SUITE_P(InjectionTimes, TurretLosingTheSpindleEncoder,
                         ::testing::Range<std::int64_t>(0, 9000000, 300000));

TEST_F(Turret, ALostSpindleEncoderStopsTheChangeAtTheOrientation)
{
    holdInSpindle(3);
    board->cutEncoder(3, true);
    EXPECT_EQ(turret().ChangeTool(7), 1);
    EXPECT_STREQ(fault().text(), DcSpindle::kNoIndex);
    EXPECT_EQ(board->toolChanger().spindleTool(), 3); // still in the spindle
    expectDrivesOff();
}

TEST_F(Turret, AnUnknownToolIsNotPutBackAndAnEmptySpindleTakesTheNewOne)
{
    ASSERT_TRUE(writeLastTool(kLastToolFile, -1));
    ASSERT_EQ(turret().ChangeTool(4), 0) << faultText();
    // No pocket is visited before the new one: the change starts at the clear height.
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().armOut, false);
    EXPECT_NEAR(events.front().z, turret().clearHeight, 0.05);
    for (const LatchEvent &event : events)
        EXPECT_TRUE(event.pocket == 3 || event.pocket == 0);
    EXPECT_EQ(board->toolChanger().spindleTool(), 4);
    EXPECT_EQ(lastTool(), "4\n");
}

struct TimeoutCase {
    const char *name;
    const char *message;
    std::function<void(Turret &, SimulatedBoard &)> arrange;
};

class TurretTimeouts : public Turret, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TurretTimeouts, StopTheChangeWithTheirMessageAndTheDrivesOff)
{
    holdInSpindle(2);
    GetParam().arrange(*this, *board);
    EXPECT_EQ(turret().ChangeTool(6), 1);
    EXPECT_STREQ(fault().text(), GetParam().message);
    expectDrivesOff();
    EXPECT_EQ(lastTool(), "-1\n");
}

INSTANTIATE_TEST_SUITE_P(
    EachWait, TurretTimeouts,
    ::testing::Values(
        TimeoutCase{"ArmIn", TurretToolChanger::kArmInTimeout,
                    [](Turret &, SimulatedBoard &b) { b.jamArm(true); }},
        TimeoutCase{"Release", TurretToolChanger::kReleaseTimeout,
                    [](Turret &, SimulatedBoard &b) { b.holdClampSensors(true); }},
        TimeoutCase{"Index", TurretToolChanger::kIndexTimeout,
                    [](Turret &turret, SimulatedBoard &) {
                        // The put-back pocket is reached; the turn to the new one jams.
                        turret.whenCommanded([](std::uint8_t v) { return (v & 0x07) == 5; },
                                             [](SimulatedBoard &b) { b.jamTurret(true); });
                    }},
        TimeoutCase{"Grab", TurretToolChanger::kGrabTimeout,
                    [](Turret &turret, SimulatedBoard &) {
                        turret.whenCommanded([](std::uint8_t v) { return (v & 0x07) == 5; },
                                             [](SimulatedBoard &b) { b.holdClampSensors(true); });
                    }},
        TimeoutCase{"ArmOut", TurretToolChanger::kArmOutTimeout,
                    [](Turret &turret, SimulatedBoard &) {
                        turret.whenCommanded(
                            [](std::uint8_t v) { return (v & 0x07) == 5 && !(v & 0x10); },
                            [](SimulatedBoard &b) { b.jamArm(true); });
                    }}),
    [](const ::testing::TestParamInfo<TimeoutCase> &testInfo) { return testInfo.param.name; });

TEST_F(Turret, AnEmergencyStopDuringTheChangeLeavesMinusOneForTheNextStart)
{
    holdInSpindle(3);
    whenCommanded([](std::uint8_t v) { return (v & 0x07) == 6; },
                  [](SimulatedBoard &b) { b.setEmergencyStopOpen(true); });
    EXPECT_EQ(turret().ChangeTool(7), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(lastTool(), "-1\n");
    EXPECT_EQ(board->toolChanger().spindleTool(), 0); // tool 3 was put back
    expectDrivesOff();

    // A restart: new components read the file and do not trust the interrupted change.
    board->setEmergencyStopOpen(false);
    fault().clear();
    assemble(kTurretMill);
    ASSERT_EQ(axes().Home(), 0) << faultText();
    events.clear();
    EXPECT_EQ(turret().CurrentTool(), -1); // unknown, as the file says
    ASSERT_EQ(turret().ChangeTool(7), 0) << faultText();
    EXPECT_EQ(turret().CurrentTool(), 7);
    EXPECT_EQ(lastTool(), "7\n");
}

TEST_F(Turret, TheToolInTheSpindleSurvivesARestart)
{
    holdInSpindle(1);
    ASSERT_EQ(turret().ChangeTool(2), 0) << faultText();
    assemble(kTurretMill);
    ASSERT_EQ(axes().Home(), 0);
    // The restarted changer knows tool 2 is in: asking for it moves nothing.
    events.clear();
    EXPECT_EQ(turret().ChangeTool(2), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(turret().CurrentTool(), 2);
}

TEST_F(Turret, StepsWrapAroundTheTurretOnlyOnceItHasBeenIndexed)
{
    turret().NextPosition();
    EXPECT_TRUE(events.empty());
    ASSERT_EQ(turret().IndexTo(8), 0);
    turret().NextPosition();
    EXPECT_EQ(turret().turretPosition, 1);
    EXPECT_EQ(board->toolChanger().pocket(), 0);
    turret().PreviousPosition();
    EXPECT_EQ(turret().turretPosition, 8);
    EXPECT_EQ(board->toolChanger().pocket(), 7);
    EXPECT_FALSE(fault().pending());
}

TEST_F(Turret, AnInPositionFlickerShorterThanTheSettleTimeDoesNotEndTheIndex)
{
    board->jamTurret(true);
    const std::int64_t start = now();
    board->at(start + 200000, [](SimulatedBoard &b) { b.forceTurretInPosition(true); });
    board->at(start + 250000, [](SimulatedBoard &b) { b.forceTurretInPosition(false); });
    board->at(start + 500000, [](SimulatedBoard &b) { b.jamTurret(false); });
    ASSERT_EQ(turret().IndexTo(5), 0) << faultText();
    EXPECT_EQ(board->toolChanger().pocket(), 4);
    EXPECT_GT(now() - start, 500000);
}

TEST_F(Turret, ForgettingTheToolWritesMinusOne)
{
    holdInSpindle(4);
    turret().ForgetTool();
    EXPECT_EQ(turret().CurrentTool(), -1);
    EXPECT_EQ(lastTool(), "-1\n");
}

TEST_F(Turret, TheFileIsReplacedWholeNotRewrittenInPlace)
{
    ASSERT_TRUE(writeLastTool(kLastToolFile, 3));
    std::ifstream old(kLastToolFile); // keeps the first file's contents open
    struct stat before {};
    ASSERT_EQ(::stat(kLastToolFile, &before), 0);
    ASSERT_TRUE(writeLastTool(kLastToolFile, -1));
    struct stat after {};
    ASSERT_EQ(::stat(kLastToolFile, &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);
    int seen = 0;
    old >> seen;
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(lastTool(), "-1\n");
    EXPECT_EQ(readLastTool("no-such-file", 0), 0);
}

TEST_F(Turret, ToolsOutsideTheTurretAreRefused)
{
    EXPECT_EQ(turret().ChangeTool(9), 1);
    EXPECT_STREQ(fault().text(), TurretToolChanger::kNoSuchPocket);
    EXPECT_TRUE(events.empty());
}

TEST_F(SimMill, TheManualChangerAsksForTheToolAndRecordsIt)
{
    assemble("Standard DC control,RX20 Axes,RX20 Spindle,None,Manual,None");
    ToolChangerComponent &changer = machine->components().toolChanger();
    EXPECT_EQ(changer.IsAutomatic(), 0);
    EXPECT_EQ(changer.ChangeTool(5), 0);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "Please insert tool 5");
    EXPECT_EQ(messages.shown()[0].caption, kProgramCaption);
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(changer.CurrentTool(), 5);
}

} // namespace
} // namespace ruvize::testing
