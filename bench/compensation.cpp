// Runs of programs made of drilling cycles, pocket cycles, subprogram calls and compensated
// contours, in simulation without windows: the time per block should stay the same as the
// program grows (the look-ahead reads one block, a call scans the program once).
#include "interpreter/line_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/standard_units.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"
#include "settings/settings.h"

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

namespace ruvize {
namespace {

class StillClock final : public Clock {
public:
    std::int64_t microseconds() override { return now_ += 1000; }

private:
    std::int64_t now_ = 0;
};

std::string n(int number)
{
    return "N" + std::to_string(number) + " ";
}

std::vector<std::string> header()
{
    return {"N1 G50 X500 Y500 Z500", "N2 G00 X0 Y0 Z20 F500", "N3 T1 M06"};
}

// Holes in rows, every tenth one a new peck cycle, the others modal repetitions.
std::vector<std::string> drilling(int holes)
{
    std::vector<std::string> lines = header();
    for (int k = 0; k < holes; ++k) {
        const std::string at =
            "X" + std::to_string(k % 50 * 2) + " Y" + std::to_string(k / 50 % 100 * 2);
        lines.push_back(n(10 + k) + (k % 10 == 0 ? "G83 " + at + " Z-10 R2 Q5" : at));
    }
    lines.push_back("N99999 M02");
    return lines;
}

// Square contours with rounded corners, tool left of the path, one after the other.
std::vector<std::string> compensated(int contours)
{
    std::vector<std::string> lines = header();
    lines.push_back("N4 G41");
    for (int k = 0; k < contours; ++k) {
        lines.push_back(n(k) + "G01 X40 Y0");
        lines.push_back(n(k) + "G03 X50 Y10 I0 J10");
        lines.push_back(n(k) + "G01 X50 Y40");
        lines.push_back(n(k) + "G03 X40 Y50 R10");
        lines.push_back(n(k) + "G01 X10 Y50");
        lines.push_back(n(k) + "G03 X0 Y40 I0 J-10");
        lines.push_back(n(k) + "G01 X0 Y10");
        lines.push_back(n(k) + "G03 X10 Y0 R10");
    }
    lines.push_back("N99998 G40");
    lines.push_back("N99999 M02");
    return lines;
}

// A compensated contour with a long row of moves in Z alone in its middle (a hand-written
// peck sequence): the look-ahead passes over such moves, but only so far, or every one of them
// would read all the others.
std::vector<std::string> heightMoves(int count)
{
    std::vector<std::string> lines = header();
    lines.push_back("N4 G41");
    lines.push_back("N5 G01 X10 Y0");
    for (int k = 0; k < count; ++k)
        lines.push_back(n(10 + k) + (k % 2 == 0 ? "G01 Z10" : "G01 Z20"));
    lines.push_back("N99997 G01 X20 Y0");
    lines.push_back("N99998 G40");
    lines.push_back("N99999 M02");
    return lines;
}

std::vector<std::string> pockets(int count)
{
    std::vector<std::string> lines = header();
    for (int k = 0; k < count; ++k) {
        lines.push_back(n(k) + "G54 X20 Y10 Z-2 D1 K0 P100");
        lines.push_back(n(k) + "G00 X30 Y0");
        lines.push_back(n(k) + "G55 X40 Y0 Z-2 D1 K0 P100");
        lines.push_back(n(k) + "G00 X0 Y0");
    }
    lines.push_back("N99999 M02");
    return lines;
}

// One subprogram at the top, called from every later block.
std::vector<std::string> calls(int count)
{
    std::vector<std::string> lines = header();
    lines.push_back("N4 G57 R1");
    lines.push_back("N5 G91 G01 X0.01");
    lines.push_back("N6 G01 X-0.01");
    lines.push_back("N7 G90");
    lines.push_back("N8 G58");
    for (int k = 0; k < count; ++k)
        lines.push_back(n(10 + k) + "G59 R1 C2");
    lines.push_back("N99999 M02");
    return lines;
}

// The layout many programs use: the calls first, M02, then the definition at the bottom (the
// definitions are found once per run, not once per call).
std::vector<std::string> callsToTheEnd(int count)
{
    std::vector<std::string> lines = header();
    for (int k = 0; k < count; ++k)
        lines.push_back(n(10 + k) + "G59 R1 C2");
    lines.push_back("N99990 M02");
    lines.push_back("N99991 G57 R1");
    lines.push_back("N99992 G91 G01 X0.01");
    lines.push_back("N99993 G01 X-0.01");
    lines.push_back("N99994 G90");
    lines.push_back("N99995 G58");
    return lines;
}

void runProgram(benchmark::State &state, std::vector<std::string> (*make)(int))
{
    LineProgram program(make(static_cast<int>(state.range(0))));
    program.setTool(1, ToolData{1, true, 4.0, 0.0});
    StillClock clock;
    AbsentBoard ports;
    std::ostringstream sink;
    ConsoleMessageBoxes messages(sink);
    const Settings settings;
    Machine machine(clock, ports, messages, settings);
    MotionExecutor executor(machine);
    RunController controller(executor, messages);
    installStandardUnits(controller);
    controller.setProgram(&program);
    controller.setShowsEndingMessage(false);
    for (auto _ : state) {
        const RunOutcome outcome = controller.run(RunMode::Simulate);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
        benchmark::DoNotOptimize(executor.toolPosition());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program.lineCount()));
}

void Drilling(benchmark::State &state)
{
    runProgram(state, drilling);
}
void Compensation(benchmark::State &state)
{
    runProgram(state, compensated);
}
void CompensationPastMovesInZ(benchmark::State &state)
{
    runProgram(state, heightMoves);
}
void Pockets(benchmark::State &state)
{
    runProgram(state, pockets);
}
void SubprogramCalls(benchmark::State &state)
{
    runProgram(state, calls);
}
void SubprogramCallsToTheEnd(benchmark::State &state)
{
    runProgram(state, callsToTheEnd);
}

BENCHMARK(Drilling)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);
BENCHMARK(Compensation)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(CompensationPastMovesInZ)
    ->RangeMultiplier(4)
    ->Range(64, 16384)
    ->Complexity(benchmark::oN);
BENCHMARK(Pockets)->RangeMultiplier(4)->Range(16, 4096)->Complexity(benchmark::oN);
BENCHMARK(SubprogramCalls)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);
BENCHMARK(SubprogramCallsToTheEnd)->RangeMultiplier(4)->Range(64, 16384)->Complexity(benchmark::oN);

} // namespace
} // namespace ruvize

BENCHMARK_MAIN();
