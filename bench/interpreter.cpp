// Load + run of a large program as `ruvize check` does it (simulation, no window), and the
// run alone, for 100,000 to 1,000,000 lines: the time per block must stay the same.
#include "document/line_layout.h"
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
#include "settings/settings.h"

#include "program_generator.h"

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

// Times simulated runs of generated programs, with and without the loading step. programFile and
// gcodeFile put a generated program on disk in two forms, and the two check cases load such a file
// and run it in a new CheckRig on each pass. BM_RunOnly skips the files and runs lines held in
// memory through one rig. In all three cases a run that does not reach the program end is reported
// as an error, so a program that stops early cannot pass for a fast one.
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
    // Both statics live until the process ends, so the files serve every later call with the same
    // count, and the directory is deleted at exit. The returned reference stays valid because
    // std::map does not move its elements when others are added.
    static Scratch scratch;
    static std::map<std::size_t, std::string> files;
    auto found = files.find(count);
    if (found != files.end())
        return found->second;
    const std::string path = scratch.file("program" + std::to_string(count) + ".ncm");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    std::fputs(bench::kProgramFileHeader, file);
    // Laid out as File > Save writes a program.
    for (std::string &line : bench::generateProgram(count)) {
        formatLine(line);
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
    // Unlike programFile, this writes neither the file header nor the formatLine layout, only the
    // generated lines as they are.
    for (const std::string &line : bench::generateProgram(count)) {
        std::fputs(line.c_str(), file);
        std::fputc('\n', file);
    }
    std::fclose(file);
    return files.emplace(count, path).first->second;
}

// The order of the members matters: C++ constructs them as declared, and machine takes the four
// above it, executor takes machine, and controller takes executor and console. Destruction runs
// the other way, so nothing is destroyed before its user.
struct CheckRig {
    SteadyClock clock;
    AbsentBoard ports;
    ConsoleMessageBoxes console{std::cerr};
    const Settings settings;
    Machine machine{clock, ports, console, settings};
    MotionExecutor executor{machine};
    RunController controller{executor, console};
    CheckRig()
    {
        installStandardUnits(controller);
        controller.setShowsEndingMessage(false);
    }
    RunOutcome run(const ProgramAccess &program)
    {
        // The controller gets only the address, so the program has to live at least as long as the
        // run.
        controller.setProgram(&program);
        return controller.run(RunMode::Simulate);
    }
};

void reportPeakMemory(benchmark::State &state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB. It is the highest value since
    // the process started and never falls: a small case that runs after a large one still shows
    // the large one's peak.
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What `ruvize check FILE` does: File > Open, then run mode 0.
void BM_CheckFile(benchmark::State &state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const std::string &path = programFile(count);
    for (auto _ : state) {
        // Building and destroying the document and the rig belong to the measured time here. The
        // document is declared before the program view and the rig, so it is destroyed after both.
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
// CPU time is taken for the whole process, all threads included, while UseRealTime bases the
// iteration count and the lines per second on wall time.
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
    const LineProgram program(bench::generateProgram(count));
    // One rig serves all passes, so its construction and the generation of the lines stay out of
    // the measured time.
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
