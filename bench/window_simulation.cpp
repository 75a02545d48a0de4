// Machine > Simulate at 100 % in the windowed program, offscreen, on a large program: the
// whole run with the outline moving, the status panel and the editor's run line, as the
// operator starts it. BENCH_PROGRAM names the .ncm file to run (bench_make_program writes one);
// without it a program of range(0) lines is made.
#include "app/program_shell.h"
#include "machine/machine.h"
#include "offscreen_benchmark_main.h"
#include "platform/console_platform.h"
#include "program_generator.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <iostream>
#include <sstream>

namespace {

using namespace ruvize;

void BM_SimulateInTheWindow(benchmark::State &state)
{
    const std::string path = bench::programFile(static_cast<std::size_t>(state.range(0)));
    std::ostringstream shown;
    ConsoleMessageBoxes messages(shown); // the "Run" box at the end answers at once
    ProgramShell shell(&messages);
    shell.start();
    shell.window().resize(1024, 768);
    QApplication::processEvents();
    if (!shell.program().openProgramFile(path, "benchmark.ncm")) {
        state.SkipWithError("the program could not be opened");
        return;
    }
    shell.openSimulation(ViewKind::Top);
    shell.setSimulationSpeed(kFullSimulationSpeed);
    for (auto _ : state) {
        const RunOutcome outcome = shell.run(RunMode::Simulate);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * shell.program().lineCount());
}
// With BENCH_PROGRAM set, the argument is ignored: run it with --benchmark_filter=/1000000.
BENCHMARK(BM_SimulateInTheWindow)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return ruvize::runOffscreenBenchmarks(argc, argv);
}
