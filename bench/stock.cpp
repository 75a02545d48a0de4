// The cut part of the benchmark program, in process: the run alone, and the run into the cut
// part at 0.1 and 0.02 mm, with the moves above the stock (as the program is written) and with
// the stock raised so that every feed cuts 5 to 10 mm deep with a 6 mm end mill. The thread
// count is the last argument: what the tiles gain from more cores.
#include "document/tool_table.h"
#include "interpreter/line_program.h"
#include "interpreter/run_session.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "stock/stock_simulation.h"

#include "program_generator.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <iostream>
#include <map>

namespace {

using namespace ruvize;

// The benchmark program with tool 1 (a 6 mm end mill) changed in after its G50.
const LineProgram &program(std::size_t count)
{
    static std::map<std::size_t, LineProgram> programs;
    auto found = programs.find(count);
    if (found != programs.end())
        return found->second;
    std::vector<std::string> lines = bench::generateProgram(count);
    lines.insert(lines.begin() + 2, "N25 T1 M06");
    lines.insert(lines.begin() + 3, "N26 S1000 M03");
    LineProgram made(std::move(lines));
    made.setTool(1, {static_cast<int>(ToolType::End), true, 6.0, 0.0});
    return programs.emplace(count, std::move(made)).first->second;
}

// The 80 x 80 x 20 mm stock of the benchmark program's header (its top at Z0, under every
// move), or raised so that its top is at Z90: rapids pass just over it, feeds cut into it.
StockBounds stock(bool cutting)
{
    return cutting ? StockBounds{0, 0, 70, 80, 80, 90} : StockBounds{0, 0, -20, 80, 80, 0};
}

void reportPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

RunOutcome run(const ProgramAccess &lines, MotionSink *observer,
               const std::function<void(RunSession &)> &wire = {})
{
    SteadyClock clock;
    AbsentBoard ports;
    ConsoleMessageBoxes console{std::cerr};
    const Settings settings;
    RunSession session(clock, ports, console, settings, RunAudience::CommandLine);
    if (wire)
        wire(session);
    session.setProgram(&lines);
    RunWatchers watchers;
    if (observer)
        watchers.sinks.push_back(observer);
    return session.run(RunMode::Simulate, watchers);
}

// The run without the cut part: what `check` spends on the same moves.
void BM_RunOnly(benchmark::State &state)
{
    const LineProgram &lines = program(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (!run(lines, nullptr).programEnd)
            state.SkipWithError("the run did not end");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Arguments: lines, cell size in micrometres, cutting (0 or 1), threads.
void BM_CutPart(benchmark::State &state)
{
    const LineProgram &lines = program(static_cast<std::size_t>(state.range(0)));
    const double resolution = static_cast<double>(state.range(1)) / 1000.0;
    const bool cutting = state.range(2) != 0;
    const auto helpers = static_cast<unsigned>(state.range(3) - 1);
    double removed = 0.0;
    for (auto _ : state) {
        StockSimulation part(stock(cutting), resolution, lines, MachineTiming{}, helpers);
        const RunOutcome outcome = run(lines, &part, [&part](RunSession &session) {
            part.setLineSource([&session] { return session.controller().lastBlockLine() + 1; });
        });
        part.flush();
        if (!outcome.programEnd)
            state.SkipWithError("the run did not end");
        removed = part.removedVolume();
    }
    state.counters["removed_cm3"] = removed / 1000.0;
    state.SetItemsProcessed(state.iterations() * state.range(0));
    reportPeakMemory(state);
}
BENCHMARK(BM_CutPart)
    ->ArgNames({"lines", "cell_um", "cutting", "threads"})
    ->Args({1000000, 100, 0, 8})
    ->Args({1000000, 20, 0, 8})
    ->Args({100000, 100, 1, 1})
    ->Args({100000, 100, 1, 4})
    ->Args({100000, 100, 1, 8})
    ->Args({1000000, 100, 1, 8})
    ->Args({100000, 20, 1, 8})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
