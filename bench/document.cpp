// Reading, writing and laying out a large program.
#include "cad/cad_line.h"
#include "document/line_layout.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "platform/console_platform.h"

#include "peak_memory.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace ruvize;

using bench::peakMegabytes;

// Measures reading, writing and laying out G-code programs, the first two with up to a million
// lines. For those, codeLine makes the text and writeLargeProgram formats it and stores it after
// 1000 CAD lines in a Scratch directory; the timed loop then works on that file or on the program
// loaded from it. The layout case uses no file and formats 1000 lines held in memory. A Scratch
// must outlive the use of the paths it hands out, since its destructor deletes the directory.
class Scratch {
public:
    Scratch()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ruvize-bench-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern has to be a writable string and holds
        // the real path only after this call.
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string file(const char *name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The remainders vary the coordinates: codeLine(100) gives "N1000 G01 X3.25 Y-7.5 F120 (PASS
// 100)".
std::string codeLine(int i)
{
    return "N" + std::to_string(i * 10) + " G01 X" + std::to_string(i % 97) + ".25 Y-" +
           std::to_string(i % 31) + ".5 F120 (PASS " + std::to_string(i) + ")";
}

// A program of `lines` G-code lines and `entities` CAD lines, written once to a file.
std::string writeLargeProgram(const Scratch &scratch, int lines, int entities)
{
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram program(messages);
    for (int i = 0; i < entities; ++i)
        program.addEntity(
            std::make_unique<CadLine>(Point3{double(i), 0, 0}, Point3{double(i), 10, -1}));
    for (int i = 0; i < lines; ++i) {
        std::string text = codeLine(i);
        formatLine(text);
        program.appendLine(text);
    }
    std::string path = scratch.file("large.ncm");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    const bool written = writeProgram(program, file);
    std::fclose(file);
    if (!written)
        std::cerr << "the large program could not be written to " << path << '\n';
    return path;
}

void readLargeProgram(benchmark::State &state)
{
    Scratch scratch;
    std::string path = writeLargeProgram(scratch, static_cast<int>(state.range(0)), 1000);
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram program(messages);
    for (auto _ : state) {
        // Each pass reads into the same program object, so it is reset first, and the reset counts
        // in the measured time.
        program.reset();
        std::FILE *file = std::fopen(path.c_str(), "rb");
        bool ok = readProgram(program, file).loaded;
        std::fclose(file);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(readLargeProgram)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void writeLargeProgramBench(benchmark::State &state)
{
    Scratch scratch;
    std::string path = writeLargeProgram(scratch, static_cast<int>(state.range(0)), 1000);
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram program(messages);
    if (!program.openProgramFile(path, "large.ncm")) {
        state.SkipWithError("the large program could not be read");
        return;
    }
    std::string out = scratch.file("out.ncm");
    for (auto _ : state) {
        // Mode "wb" truncates the file, so each pass writes out.ncm from the start instead of
        // adding to it.
        std::FILE *file = std::fopen(out.c_str(), "wb");
        bool ok = writeProgram(program, file);
        std::fclose(file);
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(writeLargeProgramBench)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

void formatLines(benchmark::State &state)
{
    std::vector<std::string> typed;
    for (int i = 0; i < 1000; ++i)
        typed.push_back(codeLine(i));
    for (auto _ : state) {
        for (const std::string &line : typed) {
            // formatLine edits its argument and takes the caret by pointer, so each call gets a
            // fresh copy and caret 5; the copying is part of the measured time.
            std::string text = line;
            int caret = 5;
            benchmark::DoNotOptimize(formatLine(text, &caret));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(formatLines);

} // namespace

BENCHMARK_MAIN();
