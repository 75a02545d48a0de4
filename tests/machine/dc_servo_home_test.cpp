/*
 * Runs Home() against a simulated mill and checks where the slides end, which DAC commands took
 * them there and what a failure leaves behind. A test assembles the mill, sets up any trouble on
 * the board or the tuning values, then calls Home(), which returns 0 or 1 and puts its message in
 * the fault. Changes to the plant itself must be passed to the fixture's constructor, which is why
 * small derived fixtures exist. An index mark out of range still leaves the axes homed; a stall, a
 * timeout or an emergency stop does not.
 */
#include "sim_mill.h"

#include <ostream>
#include <string>
#include <vector>

namespace ruvize::testing {
namespace {

// The inherited constructors let the fixtures below pass their own plant parameters, while plain
// Homing tests use the default ones.
class Homing : public SimMill {
protected:
    using SimMill::SimMill;
};

TEST_F(Homing, FromOffTheSwitchesEveryAxisEndsAtItsIndexMark)
{
    assemble();
    ASSERT_EQ(axes().IsHomed(), 0);
    EXPECT_EQ(axes().Home(), 0) << faultText();
    EXPECT_FALSE(fault().pending());
    EXPECT_EQ(axes().IsHomed(), 1);
    // The plant's position is where the slide really is and GetX is what the axes believe, so both
    // are checked: a wrongly set zero would make them differ.
    for (PlantAxis axis : {PlantAxis::X, PlantAxis::Y, PlantAxis::Z})
        EXPECT_NEAR(plant(axis).position(), 0.0, 0.02);
    EXPECT_NEAR(axes().GetX(), 0.0, 0.02);
    EXPECT_NEAR(axes().GetY(), 0.0, 0.02);
    EXPECT_NEAR(axes().GetZ(), 0.0, 0.02);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(axes().holdPosition[axis], 0.0);
        EXPECT_EQ(axes().origin[axis], 0.0);
        // The axes count from 0 but their DAC channels from 1, so X is channel 1 and Z channel 3.
        EXPECT_EQ(board->dacCommand(axis + 1), 0);
    }
}

PlantParameters xOnItsSwitch()
{
    // Starting 1 mm beyond the switch position means the switch is already active when the mill is
    // assembled.
    PlantParameters p = PlantParameters::forRx20();
    p.x.startPosition = p.x.switchPosition + 1.0;
    return p;
}

class HomingOnSwitch : public Homing {
protected:
    HomingOnSwitch() : Homing(xOnItsSwitch()) {}
};

TEST_F(HomingOnSwitch, BacksOffAtMediumVoltageThenReturnsAtHomeVoltage)
{
    assemble();
    ASSERT_TRUE(plant(PlantAxis::X).switchActive());
    std::vector<int> xCommands;
    // Set after assemble(), so only homing is recorded. A command is kept only when it differs
    // from the last one, so 0, -512, -512, 0 is stored as 0, -512, 0. Negative commands drive X
    // away from its switch and positive ones toward it.
    board->onDacLoad([&](int channel, int command) {
        if (channel == 1 && (xCommands.empty() || xCommands.back() != command))
            xCommands.push_back(command);
    });
    EXPECT_EQ(axes().Home(), 0) << faultText();
    // Zeroed, off the switch, stop, onto it, stop, then slowly off to the index.
    const std::vector<int> expected = {0, -512, 0, 800, 0, -20, 0};
    EXPECT_EQ(xCommands, expected);
    EXPECT_NEAR(plant(PlantAxis::X).position(), 0.0, 0.02);
}

// A distance of 0.05 mm is below the default minimum, while the usual 1.2 mm and 0.6 mm pass.
// Giving Z the same error makes two axes fail in one run, to show which one is reported.
PlantParameters indexTooClose(bool alsoZ)
{
    PlantParameters p = PlantParameters::forRx20();
    // The switch releases 0.05 mm before the index mark.
    p.x.switchPosition = 0.05;
    if (alsoZ)
        p.z.switchPosition = 0.05;
    return p;
}

class IndexTooCloseOnX : public Homing {
protected:
    IndexTooCloseOnX() : Homing(indexTooClose(false)) {}
};
class IndexTooCloseOnXAndZ : public Homing {
protected:
    IndexTooCloseOnXAndZ() : Homing(indexTooClose(true)) {}
};

TEST_F(IndexTooCloseOnX, ReportsTheRangeAndStillCountsAsHomed)
{
    assemble();
    // A result of 1 therefore does not mean that the axes are unhomed; a caller has to ask IsHomed
    // as well.
    EXPECT_EQ(axes().Home(), 1);
    EXPECT_STREQ(fault().text(), "X index pulse is out of range.");
    EXPECT_EQ(axes().IsHomed(), 1);
}

TEST_F(IndexTooCloseOnXAndZ, ReportsOnlyTheFirstAxis)
{
    assemble();
    EXPECT_EQ(axes().Home(), 1);
    // The first message stays here, unlike the end check of a straight move, where a later axis
    // overwrites it.
    EXPECT_STREQ(fault().text(), "X index pulse is out of range.");
}

TEST_F(Homing, TheIndexRangeLimitsAreTheTuningValues)
{
    // X's index mark lies 1.2 mm past its switch, Y's and Z's 0.6 mm.
    struct Limits {
        double min, max;
        const char *message;
    };
    // With 0.1 to 1.0, X at 1.2 is too far. With 0.7 to 3.0, X passes while Y and Z at 0.6 are too
    // near, and Y is reported first. With 0.5 to 1.3, all three pass.
    const Limits cases[] = {{0.1, 1.0, "X index pulse is out of range."},
                            {0.7, 3.0, "Y index pulse is out of range."},
                            {0.5, 1.3, nullptr}};
    assemble();
    for (const Limits &c : cases) {
        // The same mill is homed again for each case, so the last message must go before the next
        // result is read.
        fault().clear();
        axes().minIndexPulse = c.min;
        axes().maxIndexPulse = c.max;
        EXPECT_EQ(axes().Home(), c.message ? 1 : 0);
        if (c.message)
            EXPECT_STREQ(fault().text(), c.message);
        else
            EXPECT_FALSE(fault().pending()) << faultText();
    }
}

// The values index the name table in describe(), so both must keep the same order.
enum class Trouble { HeldSwitch, SwitchOutOfReach, NoCreep, CutEncoder };

struct TimeoutCase {
    Trouble trouble;
    PlantAxis axis;
    const char *message;
    // A wait that sees the axis move gives up after 20 s; a driven axis whose encoder does not
    // count (cut, or the slide against a hard stop) stops the drives at once.
    bool timesOut;
};

std::string describe(const TimeoutCase &c)
{
    static const char *const troubles[] = {"HeldSwitch", "SwitchOutOfReach", "NoCreep",
                                           "CutEncoder"};
    static const char *const axes[] = {"X", "Y", "Z"};
    return std::string(troubles[static_cast<int>(c.trouble)]) + axes[static_cast<int>(c.axis)];
}

// Names the cases in test listings ("HeldSwitchZ", ...), stable from run to run.
std::string caseName(const ::testing::TestParamInfo<TimeoutCase> &info)
{
    return describe(info.param);
}

// GoogleTest finds this by argument type, so it must stay in the namespace of TimeoutCase. Without
// it the case is printed as raw bytes, among them a pointer that can change between runs.
void PrintTo(const TimeoutCase &c, std::ostream *os)
{
    *os << describe(c);
}

PlantParameters withSwitchOutOfReach(PlantAxis axis)
{
    PlantParameters p = PlantParameters::forRx20();
    AxisPlantParameters &a = axis == PlantAxis::X ? p.x : (axis == PlantAxis::Y ? p.y : p.z);
    a.overtravel = -5; // a hard stop 5 mm before the switch
    return p;
}

class HomingTimeouts : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(HomingTimeouts, EachWaitEndsWithItsMessage)
{
    const TimeoutCase c = GetParam();
    // The plant depends on the test parameter, so the mill is built inside the test instead of
    // being its fixture. SimMill is a test class itself, and the empty TestBody makes it possible
    // to create one.
    struct Mill : SimMill {
        explicit Mill(PlantParameters p) : SimMill(std::move(p)) {}
        void TestBody() override {}
    };
    Mill mill(c.trouble == Trouble::SwitchOutOfReach ? withSwitchOutOfReach(c.axis)
                                                     : PlantParameters::forRx20());
    mill.assemble();
    // Encoders are numbered from 0 here, unlike the DAC channels 1 to 3 checked below.
    const int channel = static_cast<int>(c.axis);
    switch (c.trouble) {
    case Trouble::HeldSwitch:
        mill.board->holdLimitSwitch(c.axis, true);
        break;
    case Trouble::NoCreep:
        mill.axes().jogVoltage = 0; // the back-off to the index never moves
        break;
    case Trouble::CutEncoder:
        mill.board->cutEncoder(channel, true);
        break;
    // Nothing to do: this trouble is already in the plant parameters given to the mill.
    case Trouble::SwitchOutOfReach:
        break;
    }
    const std::int64_t start = mill.now();
    EXPECT_EQ(mill.axes().Home(), 1);
    EXPECT_STREQ(mill.fault().text(), c.message);
    // Times are in microseconds. The drives are checked for zero only after a stall; the timeout
    // case makes no claim about them.
    if (c.timesOut) {
        EXPECT_GT(mill.now() - start, 20000000);
    } else {
        EXPECT_LT(mill.now() - start, 20000000);
        for (int dac = 1; dac <= 3; ++dac)
            EXPECT_EQ(mill.board->dacCommand(dac), 0) << dac;
    }
    EXPECT_EQ(mill.axes().IsHomed(), 0);
}

// GoogleTest needs unique case names, and these are built from trouble and axis alone, so a pair
// may appear only once.
INSTANTIATE_TEST_SUITE_P(
    AllWaits, HomingTimeouts,
    ::testing::Values(
        // A held switch sends the slide away to the far hard stop, where it stalls.
        TimeoutCase{Trouble::HeldSwitch, PlantAxis::Z, DcServoAxes::kZStill, false},
        TimeoutCase{Trouble::HeldSwitch, PlantAxis::X, DcServoAxes::kXStill, false},
        TimeoutCase{Trouble::HeldSwitch, PlantAxis::Y, DcServoAxes::kYStill, false},
        TimeoutCase{Trouble::SwitchOutOfReach, PlantAxis::Z, DcServoAxes::kZStill, false},
        TimeoutCase{Trouble::SwitchOutOfReach, PlantAxis::X, DcServoAxes::kXStill, false},
        TimeoutCase{Trouble::SwitchOutOfReach, PlantAxis::Y, DcServoAxes::kYStill, false},
        // In the index phase X comes first: a switch that never releases there gives the
        // same message as in the switch phase.
        TimeoutCase{Trouble::NoCreep, PlantAxis::X,
                    "Timeout waiting for X axis home switch to go off.", true},
        TimeoutCase{Trouble::CutEncoder, PlantAxis::X, DcServoAxes::kXStill, false},
        TimeoutCase{Trouble::CutEncoder, PlantAxis::Y, DcServoAxes::kYStill, false},
        TimeoutCase{Trouble::CutEncoder, PlantAxis::Z, DcServoAxes::kZStill, false}),
    caseName);

TEST_F(Homing, EmergencyStopDuringHomingStopsTheDrives)
{
    assemble();
    // Scheduled beforehand because Home() returns only when it is finished; the stop opens 0.15 s
    // into the homing.
    board->openEmergencyStopAt(now() + 150000);
    EXPECT_EQ(axes().Home(), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    for (int channel = 0; channel <= 3; ++channel)
        EXPECT_EQ(board->dacCommand(channel), 0);
    EXPECT_EQ(axes().IsHomed(), 0);
}

} // namespace
} // namespace ruvize::testing
