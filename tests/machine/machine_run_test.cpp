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
