// The floor for reading G-code: the file read in one piece and every word's number converted
// with std::from_chars, nothing else. `ruvize check --gcode` reads, checks and runs the same
// program (BM_CheckGcodeFile in bench_interpreter); their ratio says what the interpreter adds.
#include "program_generator.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string gcodeFile(std::size_t lines)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("ruvize-bare-" + std::to_string(lines) + ".gcode"))
                                 .string();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    for (const std::string &line : ruvize::bench::generateProgram(lines)) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return path;
}

std::string readWhole(const std::string &path)
{
    std::string text;
    if (std::FILE *file = std::fopen(path.c_str(), "rb")) {
        char buffer[1 << 16];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            text.append(buffer, got);
        std::fclose(file);
    }
    return text;
}

// Every letter followed by a number: the number converted; blanks and line ends skipped.
double parseEveryWord(const std::string &text)
{
    double sum = 0.0;
    const char *p = text.data();
    const char *end = p + text.size();
    while (p < end) {
        const char c = *p++;
        if (c < 'A' || c > 'Z')
            continue;
        double value = 0.0;
        const auto [next, error] = std::from_chars(p, end, value);
        if (error == std::errc{}) {
            sum += value;
            p = next;
        }
    }
    return sum;
}

void BM_BareParse(benchmark::State &state)
{
    const std::size_t lines = static_cast<std::size_t>(state.range(0));
    const std::string path = gcodeFile(lines);
    for (auto _ : state) {
        const std::string text = readWhole(path);
        benchmark::DoNotOptimize(parseEveryWord(text));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_BareParse)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
