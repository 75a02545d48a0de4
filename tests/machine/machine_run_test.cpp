#include "interpreter/line_program.h"
#include "interpreter/line_start.h"
#include "interpreter/motion_executor.h"
#include "interpreter/motion_sink.h"
#include "interpreter/run_controller.h"
#include "interpreter/run_displays.h"
#include "interpreter/standard_units.h"
#include "machine/last_tool_file.h"
#include "machine/turret_tool_changer.h"
#include "sim_mill.h"

#include <algorithm>
#include <filesystem>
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
    // The arcs out at X -60 were not run: the start went straight to where N80 starts.
    EXPECT_GT(lowestX, -40.5);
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

// Escape during a long machine move stops the axes where they are, as the emergency stop does,
// instead of at the end of the block.
TEST_F(MachineRun, EscapeDuringAMachineMoveStopsTheAxesAtOnce)
{
    bool pressed = false;
    machine->operatorStop().install([&] {
        // Escape 3 s into the 24 s move.
        pressed = pressed || (axes().IsHomed() && plant(PlantAxis::X).position() < -10);
        return pressed;
    });
    const RunOutcome outcome =
        run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 G01 X-80 F200", "N30 M02"});
    machine->operatorStop().install(nullptr);
    EXPECT_EQ(outcome.message, "Program stopped by user");
    expectDrivesOff();
    EXPECT_LT(plant(PlantAxis::X).position(), -10);
    EXPECT_GT(plant(PlantAxis::X).position(), -10.5);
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

TEST_F(MachineRun, TheIntegratedDcAxisMovesAtTheProgrammedFeed)
{
    machine->configure(
        splitSelection("Parallel Interface,Integrated DC control,None,None,None,None"));
    const RunOutcome outcome = run(RunMode::MachineOnly, {"N10 G50 X0 Y0 Z0", "N20 M02"});
    ASSERT_EQ(outcome.message, "M02 PROGRAM END");
    const std::int64_t start = now();
    ASSERT_EQ(machine->components().axes().MoveTo(-20, 0, 0, 200), 0);
    const std::int64_t end = now();
    // 20 mm at 200 mm/min.
    EXPECT_NEAR(static_cast<double>(end - start) / 1e6, 6.0, 0.1);
    EXPECT_DOUBLE_EQ(machine->components().axes().GetX(), -20);
}

// With a machine configured the soft limits are the axes' travel as set up: a program that
// would leave it stops before anything moves. Simulation keeps its own wide limits.
TEST_F(MachineRun, TheSoftLimitsOfAMachineRunAreTheAxesTravel)
{
    struct Case {
        RunMode mode;
        const char *move;
        const char *message;
    };
    const Case cases[] = {
        {RunMode::MachineOnly, "N20 G01 X-300 F500", "Minimum X soft limit (X-) reached"},
        {RunMode::MachineOnly, "N20 G01 Y-110.5 F500", "Minimum Y soft limit (Y-) reached"},
        {RunMode::MachineOnly, "N20 G00 Z-150.2", " Minimum Z soft limit (Z-) reached"},
        {RunMode::MachineOnly, "N20 G03 X0 Y-120 I0 J-60 F500",
         "Minimum Y soft limit (Y-) reached"},
        {RunMode::Machine, "N20 G01 X-300 F500", "Minimum X soft limit (X-) reached"},
        {RunMode::Simulate, "N20 G01 X-300 Y-110.5 Z-150.2 F500", "M02 PROGRAM END"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        // As DC Axes Setup leaves them.
        axes().maxTravel[0] = 280;
        axes().maxTravel[1] = 110;
        axes().maxTravel[2] = 150;
        const RunOutcome outcome = run(c.mode, {"N10 G50 X0 Y0 Z0", c.move, "N30 M02"});
        EXPECT_EQ(outcome.message, c.message);
        if (c.mode != RunMode::Simulate) {
            EXPECT_NEAR(plant(PlantAxis::X).position(), 0, 0.05);
            EXPECT_NEAR(plant(PlantAxis::Y).position(), 0, 0.05);
            EXPECT_NEAR(plant(PlantAxis::Z).position(), 0, 0.05);
        }
    }
}

// What the executor carried out, in order: moves as "rapid"/"feed" with the end point.
class MoveTrace final : public MotionSink {
public:
    void positionSet(const Point3 &) override {}
    void rapidMoved(const Point3 &end) override { moves.push_back({'R', end}); }
    void fedTo(const Point3 &end, double) override { moves.push_back({'F', end}); }
    void arcMoved(Plane, const Point3 &, double, double, double, double) override {}
    void helixMoved(Plane, const Point3 &, double, double, double, double, double) override {}
    void dwelled(double) override {}
    void toolChanged(const ToolSelection &) override {}
    void spindleSwitched(int, int) override {}
    void coolantSwitched(bool) override {}
    struct Move {
        char kind;
        Point3 end;
    };
    std::vector<Move> moves;
};

const std::vector<std::string> kToolsProgram = {
    "N10 G50 X0 Y0 Z0",
    "N20 T01 M06",
    "N30 G00 X-10 Y-10 Z-5",
    "N40 S1000 M03",
    "N50 M08",
    "N60 G01 X-20 F300",
    "N70 M05",
    "N80 S1000 M03",
    "N100 T02 M06",
    "N110 G01 X-30 Y-15 Z-8 F200",
    "N120 G01 X-35",
    "N130 M02",
};

// Machine only from the current line, with a turret: the start brings the right tool, the
// spindle and the coolant, and reaches the line's start point by Z up, across, Z down.
class LineStartRun : public MachineRun {
protected:
    LineStartRun() : previous_(std::filesystem::current_path())
    {
        // "lasttool.par" lives in the working directory.
        std::filesystem::current_path(dir.path());
        machine->configure(splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,"
                                          "Standard stepper control turret,Standard M codes"));
        EXPECT_TRUE(writeLastTool(kLastToolFile, 1));
        board->toolChanger().setSpindleTool(1);
        board->toolChanger().setPocketTool(0, 0);
        executor->addSink(&trace);
        board->onDacLoad([this](int channel, int command) {
            driven = driven || command != 0;
            (void)channel;
            if (board->axis(PlantAxis::X).position() < -25) {
                spindleRpmPastStart = std::max(spindleRpmPastStart, board->spindle().rpm());
                coolantPastStart = coolantPastStart || board->coolantOn();
            }
        });
    }
    ~LineStartRun() override { std::filesystem::current_path(previous_); }
    RunOutcome runFrom(std::size_t line, const std::vector<std::string> &lines = kToolsProgram)
    {
        caret = std::make_unique<CaretAt>(line);
        controller->setEditor(caret.get());
        program = LineProgram(lines);
        // T02 is 2 mm longer than T01.
        for (int tool = 1; tool <= 2; ++tool)
            program.setTool(tool, {1, true, 6.0, tool == 2 ? 2.0 : 0.0});
        controller->setProgram(&program);
        return controller->run(RunMode::MachineOnlyFromLine);
    }
    std::string lastTool() { return TempDir::read(dir.file(kLastToolFile)); }

    std::unique_ptr<CaretAt> caret;
    MoveTrace trace;
    double spindleRpmPastStart = 0;
    bool coolantPastStart = false;
    bool driven = false; // a drive was given a nonzero command

private:
    std::filesystem::path previous_;
};

TEST_F(LineStartRun, TheStartBringsToolSpindleAndCoolantThenApproachesSafely)
{
    messages.answerNext(MessageAnswer::Ok);
    const RunOutcome outcome = runFrom(9); // N110
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    ASSERT_EQ(messages.shown().size(), 1u);
    const auto &box = messages.shown()[0];
    EXPECT_EQ(box.caption, "Run");
    EXPECT_EQ(box.buttons, MessageButtons::OkCancel);
    for (const char *step :
         {"line 10", "home the axes", "change the tool to T02", "S1000 M03", "coolant on (M08)",
          "to X-20.00 Y-10.00 at rapid", "Z down to Z-5.00 at F300.00"})
        EXPECT_NE(box.text.find(step), std::string::npos) << step << " in\n" << box.text;

    EXPECT_EQ(lastTool(), "2\n");
    EXPECT_EQ(board->toolChanger().spindleTool(), 2);
    EXPECT_GT(spindleRpmPastStart, 900);
    EXPECT_TRUE(coolantPastStart);
    // After the followed lines: Z up to the retract height, across, and down to where N110
    // starts; then N110 and N120.
    ASSERT_GE(trace.moves.size(), 5u);
    const double retract = -LineStart::kRetractBelowHome - 2.0; // T02's length offset
    const MoveTrace::Move *start = &trace.moves[trace.moves.size() - 5];
    EXPECT_EQ(start[0].kind, 'R');
    EXPECT_NEAR(start[0].end.x, 0, 0.05); // where the homing and the change left X and Y
    EXPECT_DOUBLE_EQ(start[0].end.z, retract);
    EXPECT_EQ(start[1].kind, 'R');
    EXPECT_DOUBLE_EQ(start[1].end.x, -20);
    EXPECT_DOUBLE_EQ(start[1].end.y, -10);
    EXPECT_DOUBLE_EQ(start[1].end.z, retract);
    EXPECT_EQ(start[2].kind, 'F');
    EXPECT_DOUBLE_EQ(start[2].end.z, -5);
    // T02's length: machine Z = Z + 2.
    EXPECT_NEAR(axes().GetZ(), -8 + 2, 0.05);
    EXPECT_NEAR(axes().GetX(), -35, 0.05);
}

TEST_F(LineStartRun, ACaretAmongCommentLinesStartsAtTheNextBlock)
{
    // Blank and comment lines are read on the way to the next block: the run passes the caret's
    // line without stopping at it.
    std::vector<std::string> lines = kToolsProgram;
    lines.insert(lines.begin() + 9, {"(FINISHING PASS)", "(FEED 250)"});
    messages.answerNext(MessageAnswer::Ok);
    const RunOutcome outcome = runFrom(10, lines);
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(lastTool(), "2\n");
    EXPECT_NEAR(axes().GetX(), -35, 0.05);
}

TEST_F(LineStartRun, CancelRunsNothing)
{
    const double x = plant(PlantAxis::X).position();
    messages.answerNext(MessageAnswer::Cancel);
    const RunOutcome outcome = runFrom(9);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(axes().IsHomed(), 0);
    EXPECT_DOUBLE_EQ(plant(PlantAxis::X).position(), x);
    EXPECT_EQ(lastTool(), "1\n");
    EXPECT_FALSE(driven);
}

TEST_F(LineStartRun, AStartInsideCutterCompensationIsRefusedBeforeAnythingMoves)
{
    const double x = plant(PlantAxis::X).position();
    const RunOutcome outcome =
        runFrom(3, {"N10 G50 X0 Y0 Z0", "N20 T01 M06", "N30 G41 G01 X-10 Y-10 Z-5 F300",
                    "N40 G01 X-20", "N50 G40 G01 X-30", "N60 M02"});
    EXPECT_EQ(outcome.message, LineStart::kInsideCompensation);
    EXPECT_EQ(axes().IsHomed(), 0);
    EXPECT_DOUBLE_EQ(plant(PlantAxis::X).position(), x);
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

INSTANTIATE_TEST_SUITE_P(EveryPhase, EmergencyStopOpenings,
                         ::testing::Values(OpeningCase{"BoardReset", Opening::DuringBoardReset},
                                           OpeningCase{"SpindleRamp", Opening::DuringSpindleRamp},
                                           OpeningCase{"FinalM05",
                                                       Opening::DuringFinalM05StaysOpen},
                                           OpeningCase{"StopAtM02", Opening::DuringTheStopAtM02},
                                           OpeningCase{"Dwell", Opening::DuringDwell}),
                         [](const ::testing::TestParamInfo<OpeningCase> &testInfo) {
                             return std::string(testInfo.param.name);
                         });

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
