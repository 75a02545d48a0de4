// The recovery copy of the 1,000,000-line benchmark program after one edit, driven as the
// window drives it: a tick a second, every 10 ms while the program's text is being taken.
// Reported: the longest tick and all ticks together (CPU time of the window's thread), the
// time until the copy is on disk, the copy's size and the peak memory over the program alone.
#include "document/recovery_copy.h"
#include "document/line_layout.h"
#include "document/nc_program.h"
#include "peak_memory.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "program_generator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <time.h>

namespace {

using namespace ruvize;

using bench::peakMegabytes;

// The steady clock, put forward at will: the quiet pause after an edit passes at once.
class ForwardClock final : public Clock {
public:
    std::int64_t microseconds() override { return steady_.microseconds() + ahead_; }
    void putForward(std::int64_t microseconds) { ahead_ += microseconds; }

private:
    SteadyClock steady_;
    std::int64_t ahead_ = 0;
};

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The CPU time of this thread: the window's share, whatever else the machine is doing.
double threadMilliseconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void recoveryCopyAfterAnEdit(benchmark::State &state)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ruvize-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no scratch directory");
        return;
    }
    const std::filesystem::path scratch = pattern;
    ConsoleMessageBoxes messages(std::cerr);
    NcProgram program(messages, scratch);
    for (std::string &line : bench::generateProgram(static_cast<std::size_t>(state.range(0)))) {
        formatLine(line);
        program.appendLine(std::move(line));
    }
    const double programMegabytes = peakMegabytes();
    ForwardClock clock;
    double longestTick = 0, allTicks = 0, onDisk = 0, copyMegabytes = 0;
    {
        RecoveryCopy copy(program, clock, scratch / "state");
        for (auto _ : state) {
            program.markChanged();
            copy.tick(); // notes the edit
            clock.putForward(RecoveryCopy::kQuietMilliseconds * 1000);
            const auto begun = std::chrono::steady_clock::now();
            double ticks = 0;
            do {
                const double start = threadMilliseconds();
                copy.tick();
                const double tick = threadMilliseconds() - start;
                longestTick = std::max(longestTick, tick);
                ticks += tick;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } while (copy.takingText());
            copy.finishWriting(); // the window does not wait: its next tick takes the result
            onDisk = millisecondsSince(begun);
            copyMegabytes = static_cast<double>(std::filesystem::file_size(copy.path())) / 1048576;
            allTicks = ticks;
        }
        copy.remove();
    }
    std::filesystem::remove_all(scratch);
    state.counters["longest_tick_ms"] = longestTick;
    state.counters["all_ticks_ms"] = allTicks;
    state.counters["on_disk_ms"] = onDisk;
    state.counters["copy_MB"] = copyMegabytes;
    // Over the peak of making the program, which held its lines twice for a moment: an
    // extra text fits partly into what that left free.
    state.counters["extra_MB"] = peakMegabytes() - programMegabytes;
}
BENCHMARK(recoveryCopyAfterAnEdit)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

BENCHMARK_MAIN();
