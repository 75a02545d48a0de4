#include "interpreter/line_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/run_displays.h"
#include "interpreter/standard_units.h"
#include "sim_mill.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ruvize::testing {
namespace {

// Straight moves and arcs in both directions, a dwell, ending away from any arc.
const std::vector<std::string> kProgram = {
    "N10 G50 X0 Y0 Z0",  "N20 G00 X-20 Y-20 Z-5",
    "N30 G01 X-40 F800", "N40 G02 X-60 Y-20 I-10 J0",
    "N50 G01 Y-40",      "N60 G03 X-40 Y-40 I10 J0",
    "N70 G04 X0.5",      "N80 G01 X-30 Y-35 Z-3 F400",
    "N90 M02",
};

class CaretAt final : public RunEditorLink {
public:
    explicit CaretAt(std::size_t line) : line_(line) {}
    std::size_t caretLine() override { return line_; }
    void markExecuting(std::size_t) override {}
    void selectLine(std::size_t) override {}

private:
    std::size_t line_;
};

class MachineRun : public SimMill {
protected:
    explicit MachineRun(PlantParameters parameters = PlantParameters::forRx20())
        : SimMill(std::move(parameters))
    {
        machine->configure(splitSelection(kRx20Mill));
        executor = std::make_unique<MotionExecutor>(*machine);
        controller = std::make_unique<RunController>(*executor, messages);
        installStandardUnits(*controller);
        controller->setShowsEndingMessage(false);
    }
    RunOutcome run(RunMode mode, const std::vector<std::string> &lines = kProgram)
    {
        program = LineProgram(lines);
        controller->setProgram(&program);
        return controller->run(mode);
    }
    void expectDrivesOff()
    {
        for (int channel = 0; channel <= 3; ++channel)
            EXPECT_EQ(board->dacCommand(channel), 0) << channel;
        EXPECT_FALSE(board->spindleEnabled());
    }

    LineProgram program;
    std::unique_ptr<MotionExecutor> executor;
    std::unique_ptr<RunController> controller;
};

TEST_F(MachineRun, MachineOnlyEndsAtTheProgramsEndPoint)
{
    const RunOutcome outcome = run(RunMode::MachineOnly);
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_TRUE(outcome.programEnd);
    EXPECT_EQ(axes().IsHomed(), 1);
    EXPECT_NEAR(axes().GetX(), -30, 0.05);
    EXPECT_NEAR(axes().GetY(), -35, 0.05);
    EXPECT_NEAR(axes().GetZ(), -3, 0.05);
    EXPECT_NEAR(plant(PlantAxis::X).position(), -30, 0.05);
    EXPECT_NEAR(plant(PlantAxis::Y).position(), -35, 0.05);
    EXPECT_NEAR(plant(PlantAxis::Z).position(), -3, 0.05);
    expectDrivesOff();
}

TEST_F(MachineRun, MachineModeMovesThePlantToo)
{
    const RunOutcome outcome = run(RunMode::Machine);
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_NEAR(plant(PlantAxis::X).position(), -30, 0.05);
    EXPECT_NEAR(plant(PlantAxis::Y).position(), -35, 0.05);
}

TEST_F(MachineRun, MachineOnlyFromTheCaretMovesFromThere)
{
    CaretAt caret(7); // N80: the blocks before it are followed, not moved
    controller->setEditor(&caret);
    double lowestX = 0;
    board->onDacLoad(
        [&](int, int) { lowestX = std::min(lowestX, board->axis(PlantAxis::X).position()); });
    const RunOutcome outcome = run(RunMode::MachineOnlyFromLine);
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_NEAR(axes().GetX(), -30, 0.05);
    EXPECT_NEAR(axes().GetY(), -35, 0.05);
    EXPECT_NEAR(axes().GetZ(), -3, 0.05);
    // The arcs out at X -60 were not run.
    EXPECT_GT(lowestX, -30.5);
}

TEST_F(MachineRun, SpindleAndCoolantRunOnThePlant)
{
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 S1200 M03", "N30 M08",
                                   "N40 G01 X-5 F500", "N50 M09", "N60 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_FALSE(board->coolantOn());
    // The run's end stops the spindle.
    expectDrivesOff();
}

TEST_F(MachineRun, EmergencyStopDuringADwellEndsTheRunWithTheDrivesOff)
{
    // The dwell of N30 runs from about 3 to 6 s of machine time.
    board->openEmergencyStopAt(4500000);
    const RunOutcome outcome = run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G01 X-2 F1000",
                                                          "N30 G04 X3", "N40 G01 X-4", "N50 M02"});
    EXPECT_EQ(outcome.message, StandardDcInterface::kEmergencyStop);
    EXPECT_FALSE(outcome.programEnd);
    EXPECT_NEAR(axes().GetX(), -2, 0.05);
    expectDrivesOff();
}

TEST_F(MachineRun, ALimitSwitchDuringARunEndsItWithTheDrivesStopped)
{
    board->at(3500000, [](SimulatedBoard &b) { b.holdLimitSwitch(PlantAxis::Z, true); });
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G01 X-100 Y-50 F500", "N30 M02"});
    EXPECT_EQ(outcome.message, StandardDcInterface::kZLimit);
    // The move left its outputs; the run controller's stop zeroed them.
    expectDrivesOff();
    EXPECT_GT(axes().GetX(), -100);
}

TEST_F(MachineRun, TheIntegratedDcAxisRunsBehindTheParallelInterface)
{
    machine->configure(
        splitSelection("Parallel Interface,Integrated DC control,None,None,None,None"));
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G00 X-12.5", "N30 G01 X-20 F100",
                                   "N40 G01 X-7.25", "N50 M02"});
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_EQ(machine->components().axes().IsHomed(), 1);
    EXPECT_DOUBLE_EQ(machine->components().axes().GetX(), -7.25);
    EXPECT_EQ(board->motionController().position(), -7424);
}

TEST_F(MachineRun, AHomingFaultStopsTheRunBeforeTheFirstBlock)
{
    board->cutEncoder(1, true);
    const RunOutcome outcome = run(RunMode::MachineOnly);
    EXPECT_EQ(outcome.message, DcServoAxes::kYStill);
    expectDrivesOff();
}

TEST_F(MachineRun, AnEncoderCutMidRunEndsTheRunWithTheSlideWhereItWasSeen)
{
    // N20 runs from about 2.6 s; the X encoder is cut half-way along it.
    board->at(4000000, [](SimulatedBoard &b) { b.cutEncoder(0, true); });
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G01 X-150 F1500", "N30 M02"});
    EXPECT_EQ(outcome.message, DcServoAxes::kXStill);
    EXPECT_FALSE(outcome.programEnd);
    expectDrivesOff();
    EXPECT_LT(now(), 4300000);
    idle(500000);
    EXPECT_NEAR(plant(PlantAxis::X).position(), axes().position[0], 1.0);
}

// Emergency-stop openings too short for a check now and then, in every phase of a run: each
// ends the run as stopped, with the drives off, never with "M02 PROGRAM END".
enum class Opening {
    DuringBoardReset,
    DuringSpindleRamp,
    DuringFinalM05StaysOpen,
    DuringTheStopAtM02,
    DuringDwell
};

struct OpeningCase {
    const char *name;
    Opening opening;
};

void PrintTo(const OpeningCase &c, std::ostream *os)
{
    *os << c.name;
}

class EmergencyStopOpenings : public MachineRun, public ::testing::WithParamInterface<OpeningCase> {
protected:
    void openFor(std::int64_t at, std::int64_t microseconds)
    {
        board->at(at, [](SimulatedBoard &b) { b.setEmergencyStopOpen(true); });
        if (microseconds > 0)
            board->at(at + microseconds, [](SimulatedBoard &b) { b.setEmergencyStopOpen(false); });
    }
    // Opens the chain the first time the spindle DAC is loaded with a command that matches.
    void openWhenSpindle(std::function<bool(int command, int previous)> match,
                         std::int64_t microseconds)
    {
        auto previous = std::make_shared<int>(0);
        auto done = std::make_shared<bool>(false);
        board->onDacLoad([=, this](int channel, int command) {
            if (channel != 0)
                return;
            if (!*done && match(command, *previous)) {
                *done = true;
                openFor(board->plantTime(), microseconds);
            }
            *previous = command;
        });
    }
};

TEST_P(EmergencyStopOpenings, EndTheRunAsStopped)
{
    constexpr std::int64_t kShort = 30000;
    std::vector<std::string> lines = {"N10 G50 X0 Y0 Z0", "N20 S3000 M03", "N30 G04 X1", "N40 M05",
                                      "N50 M02"};
    switch (GetParam().opening) {
    case Opening::DuringBoardReset:
        openFor(200000, kShort); // the board's timer is measured for 500 ms from the start
        break;
    case Opening::DuringSpindleRamp:
        openWhenSpindle([](int command, int) { return command == 1000; }, kShort);
        break;
    case Opening::DuringFinalM05StaysOpen:
        // The regulation holds the command near 1570 for 3000 rpm: only the M05 ramps down
        // through 1000.
        openWhenSpindle(
            [](int command, int previous) { return command <= 1000 && previous > 1000; }, 0);
        break;
    case Opening::DuringTheStopAtM02:
        // No M05: the M02 stops the spindle.
        lines.erase(lines.begin() + 3);
        openWhenSpindle(
            [](int command, int previous) { return command <= 1000 && previous > 1000; }, kShort);
        break;
    case Opening::DuringDwell:
        // Homing ends at about 2.6 s; the dwell runs from there.
        lines = {"N10 G50 X0 Y0 Z0", "N20 G04 X2", "N30 M02"};
        openFor(3500000, kShort);
        break;
    }
    const RunOutcome outcome = run(RunMode::MachineOnly, lines);
    EXPECT_EQ(outcome.message, StandardDcInterface::kEmergencyStop);
    EXPECT_FALSE(outcome.programEnd);
    expectDrivesOff();
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhase, EmergencyStopOpenings,
    ::testing::Values(OpeningCase{"BoardReset", Opening::DuringBoardReset},
                      OpeningCase{"SpindleRamp", Opening::DuringSpindleRamp},
                      OpeningCase{"FinalM05", Opening::DuringFinalM05StaysOpen},
                      OpeningCase{"StopAtM02", Opening::DuringTheStopAtM02},
                      OpeningCase{"Dwell", Opening::DuringDwell}),
    [](const ::testing::TestParamInfo<OpeningCase> &info) { return std::string(info.param.name); });

TEST_F(MachineRun, ALatchedEmergencyStopIsResetByTheNextRunOnceTheChainIsClosed)
{
    board->at(200000, [](SimulatedBoard &b) { b.setEmergencyStopOpen(true); });
    board->at(230000, [](SimulatedBoard &b) { b.setEmergencyStopOpen(false); });
    EXPECT_EQ(run(RunMode::MachineOnly).message, StandardDcInterface::kEmergencyStop);
    // The chain has been closed for long: the next run starts afresh.
    EXPECT_EQ(run(RunMode::MachineOnly).message, "M02 PROGRAM END");
    // While it is still open, the next run stops before it moves.
    board->setEmergencyStopOpen(true);
    EXPECT_EQ(run(RunMode::MachineOnly).message, StandardDcInterface::kEmergencyStop);
}

// A mill whose Z slide meets its hard stop 35 mm down, far less than its settings claim.
class ShortZ : public MachineRun {
protected:
    ShortZ() : MachineRun(shortZ()) {}
    static PlantParameters shortZ()
    {
        PlantParameters p = PlantParameters::forRx20();
        p.z.travel = 35;
        return p;
    }
};

TEST_F(ShortZ, AMovePastTheSlidesTravelStopsAtTheHardStop)
{
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G01 Z-100 F1000", "N30 M02"});
    EXPECT_EQ(outcome.message, DcServoAxes::kZStill);
    expectDrivesOff();
    EXPECT_NEAR(plant(PlantAxis::Z).position(), -35, 0.01);
    // Homing takes about 2.6 s and the stop is 2.1 s down at this feed; before, the axis
    // pushed against it for the rest of the move's 6 s profile, then reported its end position.
    EXPECT_LT(now(), 5000000);
}

} // namespace
} // namespace ruvize::testing
