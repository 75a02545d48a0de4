// Importing a large DXF drawing: reading it, and adding what it holds to a program.
#include "cad/dxf_reader.h"
#include "document/dxf_import.h"
#include "document/nc_program.h"
#include "drawing_generator.h"
#include "platform/console_platform.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <string>

namespace {

using namespace ruvize;
using bench::largeDrawing;

void readDrawing(benchmark::State &state)
{
    const std::string text = largeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DxfImport result = readDxf(text, DxfUnits::Millimetres);
        if (!result.complete)
            state.SkipWithError(result.stopReason.c_str());
        benchmark::DoNotOptimize(result.entities.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(readDrawing)->Arg(100000)->Unit(benchmark::kMillisecond);

// What File > Import > DXF and `ruvize dxf` do after reading the file: every entity through
// addEntity into a new program.
void importDrawing(benchmark::State &state)
{
    const std::string text = largeDrawing(static_cast<int>(state.range(0)));
    ConsoleMessageBoxes messages(std::cerr);
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<NcProgram>(messages);
        state.ResumeTiming();
        DxfImport result = importDxf(*program, text, DxfUnits::Millimetres);
        benchmark::DoNotOptimize(result.lines);
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(importDrawing)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
