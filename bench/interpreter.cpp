// Load + run of a large program as `ruvize check` does it (simulation, no window), and the
// run alone, for 100,000 to 1,000,000 lines: the time per block must stay the same.
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "interpreter/line_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "interpreter/standard_units.h"
#include "interpreter/text_program.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace ruvize;

// A realistic mix: rapids, feeds, and arcs in both directions with I/J and with R, all
// within the travel of a program whose origin is G50 X100 Y100 Z100.
std::vector<std::string> generateProgram(std::size_t count)
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> place(10.0, 70.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<std::string> lines;
    lines.reserve(count);
    char buffer[160];
    lines.emplace_back("N10 G90 G71 G17");
    lines.emplace_back("N20 G50 X100 Y100 Z100");
    lines.emplace_back("N30 G01 F400");
    double x = 100.0, y = 100.0;
    long n = 40;
    while (lines.size() + 1 < count) {
        double pick = unit(random);
        // Arcs wander: bring the tool back to the middle of the stock before the next one.
        if (pick >= 0.55 && (x < 20.0 || x > 60.0 || y < 20.0 || y > 60.0))
            pick = 0.3;
        if (pick < 0.15) {
            x = std::round(place(random) * 1000.0) / 1000.0;
            y = std::round(place(random) * 1000.0) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "N%ld G00 X%.3f Y%.3f Z%.3f", n, x, y,
                          90.0 + 5.0 * unit(random));
        } else if (pick < 0.55) {
            x = std::round(place(random) * 1000.0) / 1000.0;
            y = std::round(place(random) * 1000.0) / 1000.0;
            std::snprintf(buffer, sizeof buffer, "N%ld G01 X%.3f Y%.3f Z%.3f F%d", n, x, y,
                          80.0 + 5.0 * unit(random), 100 + static_cast<int>(unit(random) * 900));
        } else {
            const double r = 2.0 + 8.0 * unit(random);
            const double toCentre = unit(random) * 6.283185307179586;
            const double cx = x + r * std::cos(toCentre);
            const double cy = y + r * std::sin(toCentre);
            // Away from the start, so that an R arc has a chord.
            const double endAngle = toCentre + 3.141592653589793 + 0.3 + 5.6 * unit(random);
            const double ex = cx + r * std::cos(endAngle);
            const double ey = cy + r * std::sin(endAngle);
            const int code = unit(random) < 0.5 ? 2 : 3;
            if (pick < 0.8)
                std::snprintf(buffer, sizeof buffer, "N%ld G%02d X%.3f Y%.3f I%.3f J%.3f", n, code,
                              ex, ey, cx - x, cy - y);
            else
                std::snprintf(buffer, sizeof buffer, "N%ld G%02d X%.3f Y%.3f R%.3f", n, code, ex,
                              ey, r + 0.002);
            // The program reaches the end point as written.
            x = std::round(ex * 1000.0) / 1000.0;
            y = std::round(ey * 1000.0) / 1000.0;
        }
        lines.emplace_back(buffer);
        n += 10;
    }
    lines.emplace_back("N" + std::to_string(n) + " M02");
    return lines;
}

class Scratch {
public:
    Scratch()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ruvize-interp-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string file(const std::string &name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The program file for a line count, written once per process.
const std::string &programFile(std::size_t count)
{
    static Scratch scratch;
    static std::map<std::size_t, std::string> files;
    auto found = files.find(count);
    if (found != files.end())
        return found->second;
    const std::string path = scratch.file("program" + std::to_string(count) + ".ncm");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fputs("(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
               "0.000000,0.000000,20.000000  Num tools 0\n( G 2.000000\n( E\n",
               file);
    for (const std::string &line : generateProgram(count)) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return files.emplace(count, path).first->second;
}

// The same program as plain G-code lines.
const std::string &gcodeFile(std::size_t count)
{
    static Scratch scratch;
    static std::map<std::size_t, std::string> files;
    auto found = files.find(count);
    if (found != files.end())
        return found->second;
    const std::string path = scratch.file("program" + std::to_string(count) + ".gcode");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    for (const std::string &line : generateProgram(count)) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return files.emplace(count, path).first->second;
}

struct CheckRig {
    SteadyClock clock;
    AbsentBoard ports;
    ConsoleMessageBoxes console{std::cerr};
    Machine machine{clock, ports, console};
    MotionExecutor executor{machine};
    RunController controller{executor, console};
    CheckRig()
    {
        installStandardUnits(controller);
        controller.setShowsEndingMessage(false);
    }
    RunOutcome run(const ProgramAccess &program)
    {
        controller.setProgram(&program);
        return controller.run(RunMode::Simulate);
    }
};

void reportPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What `ruvize check FILE` does: File > Open, then run mode 0.
void BM_CheckFile(benchmark::State &state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string &path = programFile(count);
    for (auto _ : state) {
        ConsoleMessageBoxes messages(std::cerr);
        NcProgram document(messages);
        if (!document.openProgramFile(path, "program.ncm"))
            state.SkipWithError("program not loaded");
        const DocumentProgram program(document);
        CheckRig rig;
        const RunOutcome outcome = rig.run(program);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    reportPeakMemory(state);
}
BENCHMARK(BM_CheckFile)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// `ruvize check --gcode FILE`: the file read in one piece, then run mode 0.
void BM_CheckGcodeFile(benchmark::State &state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string &path = gcodeFile(count);
    for (auto _ : state) {
        TextProgram program;
        if (!program.read(path))
            state.SkipWithError("file not read");
        CheckRig rig;
        const RunOutcome outcome = rig.run(program);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
    reportPeakMemory(state);
}
BENCHMARK(BM_CheckGcodeFile)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The run alone, over lines already in memory.
void BM_RunOnly(benchmark::State &state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const LineProgram program(generateProgram(count));
    CheckRig rig;
    for (auto _ : state) {
        const RunOutcome outcome = rig.run(program);
        if (!outcome.programEnd)
            state.SkipWithError(outcome.message.c_str());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_RunOnly)
    ->Arg(100000)
    ->Arg(300000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
