// How fast the simulated mill runs: simulated machine seconds per real second.
#include "machine/machine.h"
#include "interpreter/line_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/standard_units.h"
#include "machine/dc_servo_axes.h"
#include "machine/machine_configuration.h"
#include "machine/sim/simulated_board.h"
#include "machine/sim/simulated_clock.h"
#include "machine/turret_tool_changer.h"
#include "platform/console_platform.h"
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

namespace {

using namespace ruvize;

// Runs the machine layer on a simulated clock and board and compares the time that passes on that
// clock with real time. MachineOnlyRun goes through the interpreter and the run controller, while
// ServoMoves and TurretChanges call the machine's components directly and therefore do the reset
// and homing themselves before the timed loop. The clock counts microseconds, so the cases divide
// its readings by 1e6 to get seconds.
const char *kMill = "Standard DC control,RX20 Axes,RX20 Spindle,None,None,Standard M codes";

// A machine-only run: reset, homing, straight moves, arcs, spindle, dwell.
void MachineOnlyRun(benchmark::State &state)
{
    LineProgram program({"N10 G50 X0 Y0 Z0", "N20 S1500 M03", "N30 G00 X-20 Y-20 Z-5",
                         "N40 G01 X-40 F800", "N50 G02 X-60 Y-20 I-10 J0", "N60 G01 Y-40",
                         "N70 G03 X-40 Y-40 I10 J0", "N80 G04 X0.5", "N90 G01 X-30 Y-35 Z-3 F400",
                         "N100 M05", "N110 M02"});
    double simulated = 0.0;
    for (auto _ : state) {
        SimulatedClock clock;
        SimulatedBoard board(clock);
        std::ostringstream sink;
        ConsoleMessageBoxes messages(sink);
        const Settings settings;
        Machine machine(clock, board, messages, settings);
        machine.configure(splitSelection(kMill));
        MotionExecutor executor(machine);
        RunController controller(executor, messages);
        installStandardUnits(controller);
        controller.setShowsEndingMessage(false);
        controller.setProgram(&program);
        const RunOutcome outcome = controller.run(RunMode::MachineOnly);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
        // The clock is new in each pass, so its whole reading is added. With kIsRate the sum is
        // divided by the elapsed time: 30 simulated seconds in 0.01 real seconds show as 3000.
        simulated += static_cast<double>(clock.now()) / 1e6;
    }
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(MachineOnlyRun)->Unit(benchmark::kMillisecond)->UseRealTime();

// The servo loop alone: one long coordinated move back and forth.
void ServoMoves(benchmark::State &state)
{
    SimulatedClock clock;
    SimulatedBoard board(clock);
    std::ostringstream sink;
    ConsoleMessageBoxes messages(sink);
    const Settings settings;
    Machine machine(clock, board, messages, settings);
    machine.configure(splitSelection(kMill));
    machine.components().interface().Reset();
    AxesComponent &axes = machine.components().axes();
    axes.Home();
    double simulated = 0.0;
    bool out = true;
    for (auto _ : state) {
        // This clock runs on through all passes, so only the difference over one move is added.
        const std::int64_t start = clock.now();
        // After the first move, which starts from the homed position, each pass covers the same
        // distances: 90 in X, 50 in Y and 45 in Z.
        axes.MoveTo(out ? -100 : -10, out ? -60 : -10, out ? -50 : -5, 3000);
        out = !out;
        simulated += static_cast<double>(clock.now() - start) / 1e6;
    }
    state.counters["simulated_s_per_s"] =
        benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(ServoMoves)->Unit(benchmark::kMillisecond)->UseRealTime();

// Whole turret changes, tool 3 to tool 7 and back, on the simulated turret.
void TurretChanges(benchmark::State &state)
{
    SimulatedClock clock;
    SimulatedBoard board(clock);
    std::ostringstream sink;
    ConsoleMessageBoxes messages(sink);
    const Settings settings;
    Machine machine(clock, board, messages, settings);
    // Differs from kMill in the last two entries: a turret in place of the fifth, None in place of
    // the sixth.
    machine.configure(splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,"
                                     "Standard stepper control turret,None"));
    machine.components().interface().Reset();
    machine.components().axes().Home();
    // A cast to a reference throws std::bad_cast if the configuration above gives another kind of
    // tool changer.
    auto &turret = dynamic_cast<TurretToolChanger &>(machine.components().toolChanger());
    const std::string file =
        (std::filesystem::temp_directory_path() / "ruvize-bench-lasttool.par").string();
    turret.lastToolPath = file;
    // Brings tool 3 into place before the clock is read, so the first timed change is already 3 to
    // 7.
    turret.ChangeTool(3);
    int next = 7;
    const std::int64_t start = clock.now();
    for (auto _ : state) {
        if (turret.ChangeTool(next) != 0)
            state.SkipWithError(machine.fault().text());
        next = next == 7 ? 3 : 7;
    }
    // A plain average, not a rate: 45,000,000 microseconds over 10 changes give 4.5.
    state.counters["simulated_s_per_change"] = benchmark::Counter(
        static_cast<double>(clock.now() - start) / 1e6 / static_cast<double>(state.iterations()));
    std::remove(file.c_str());
}
BENCHMARK(TurretChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
