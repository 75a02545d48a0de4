// The run of `ruvize render` on the benchmark program, in process: the program read once, then
// for each iteration a new off-screen simulation window and the run drawn into it, either on
// the run's thread or on a drawing thread of its own (the verb's way). Side by side in one
// process, so that the machine's load weighs on both alike.
#include "app/unwatched_simulation.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "offscreen_benchmark_main.h"
#include "platform/console_platform.h"
#include "program_generator.h"
#include "qt/raster_window_host.h"
#include "settings/settings.h"
#include "ui/canvas/program_canvas_model.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <optional>

namespace {

using namespace ruvize;

// range(0): the lines; range(1): 1 with the drawing thread.
void BM_RenderRun(benchmark::State &state)
{
    const std::string path = bench::programFile(static_cast<std::size_t>(state.range(0)));
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram document(messages);
    if (!document.openProgramFile(path, "benchmark.ncm")) {
        state.SkipWithError("the program could not be opened");
        return;
    }
    const Settings settings;
    ProgramCanvasModel model(document, {});
    const DocumentProgram program(document);
    const std::optional<CallQueueCapacity> drawingThread =
        state.range(1) ? std::optional(CallQueueCapacity{}) : std::nullopt;
    for (auto _ : state) {
        state.PauseTiming();
        RasterWindowHost host(800, 600);
        RasterWindowHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
        SimulationWindow window(host, panelHost, ViewKind::Top, model, settings);
        state.ResumeTiming();
        const RunOutcome outcome = simulateUnwatched(program, settings, window, drawingThread);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(document.lineCount()));
}
// With BENCH_PROGRAM set, the lines are ignored: run it with --benchmark_filter=/1000000.
BENCHMARK(BM_RenderRun)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return ruvize::runOffscreenBenchmarks(argc, argv);
}
