// `ruvize latency [--seconds N]`: runs the servo loop's pattern on the clock the loop would use
// and prints how late its passes came, first at normal priority, then at real-time priority
// where the system allows it, with a verdict against the servo period.
#include "app/verb_options.h"
#include "app/verbs.h"
#include "machine/board_selection.h"
#include "machine/board_timer_clock.h"
#include "machine/servo_latency.h"
#include "machine/servo_realtime.h"
#include "platform/clock.h"
#include "platform/realtime_scheduling.h"
#include "settings/settings.h"

#include <iostream>
#include <memory>
#include <optional>

namespace ruvize {
namespace {

// The report heading in runLatency and its "1.000 ms" are fixed text, so a change here must be
// made there too.
constexpr std::int64_t kServoPeriodMicroseconds = 1000;
constexpr int kDefaultSeconds = 60;
constexpr int kMostSeconds = 86400;

constexpr std::string_view kName = "latency";
constexpr std::string_view kUsage = "[--seconds N]";

// Gives the default of 60 when the option is absent, and nothing when the arguments do not parse,
// which the caller answers with the usage line.
std::optional<int> secondsOption(const std::vector<std::string> &arguments)
{
    int seconds = kDefaultSeconds;
    const auto operands = parseVerbArguments(
        arguments, {{valueOption("--seconds", [&seconds](const std::string &text) {
            // A number outside 1 to kMostSeconds leaves 0 in seconds and makes the option report
            // false.
            const auto given = wholeNumberIn(text, 1, kMostSeconds);
            seconds = static_cast<int>(given.value_or(0));
            return given.has_value();
        })}});
    if (!operands)
        return std::nullopt;
    return seconds;
}

// The loop's pattern for `seconds`, with a progress line on standard error.
LatencyRecord measure(Clock &clock, int seconds, const char *what)
{
    // Elapsed time arrives in microseconds and is cut to whole seconds: 2500000 shows as 2. The
    // carriage return rewrites the same line, and standard error keeps it out of a redirected
    // report.
    const auto progress = [seconds, what](std::int64_t elapsed) {
        std::cerr << '\r' << what << ": " << elapsed / 1000000 << " of " << seconds << " s"
                  << std::flush;
    };
    progress(0);
    // Widened before multiplying: 86400 s is 86400000000 microseconds, too large for a 32-bit int.
    LatencyRecord record = measureLoopLatency(clock, kServoPeriodMicroseconds,
                                              std::int64_t{seconds} * 1000000, progress);
    std::cerr << '\r' << what << ": " << seconds << " of " << seconds << " s\n";
    return record;
}

int runLatency(const std::vector<std::string> &arguments)
{
    const std::optional<int> seconds = secondsOption(arguments);
    if (!seconds) {
        std::cerr << "Usage: ruvize " << kName << ' ' << kUsage << "   (N from 1 to "
                  << kMostSeconds << ", default " << kDefaultSeconds << ")\n";
        return kUsageStatus;
    }
    const Settings settings;
    const ServoRealtimeSettings realtime = readServoRealtimeSettings(settings);

    // Declared before the board and the board timer, which are both handed this clock, so that it
    // is destroyed after them.
    SteadyClock steady;
    Clock *clock = &steady;
    std::string clockName = "the monotonic clock";
    // The board the settings choose: a real one's timer is the loops' clock; the simulated
    // board's plant runs on the monotonic clock.
    const OpenedBoard board = openMachineBoard(steady, settings);
    if (!board.message.empty())
        std::cerr << board.message << '\n';
    // Kept outside the branch because clock may point into it until the last measurement is done.
    std::unique_ptr<BoardTimerClock> boardTimer;
    if (!board.simulated) {
        boardTimer = BoardTimerClock::start(*board.ports, steady);
        if (boardTimer) {
            clock = boardTimer.get();
            clockName = "the board timer";
        } else {
            std::cerr << "The board's timer does not run; measuring on " << clockName << ".\n";
        }
    }

    const std::string period = " (servo period 1.000 ms, " + clockName + ", lateness limit " +
                               std::to_string(realtime.latenessLimitMicroseconds / 1000) + " ms)";
    const LatencyRecord normal = measure(*clock, *seconds, "normal priority");
    // Flushed so that the first result can be read while the second measurement runs, which takes
    // another N seconds.
    std::cout << latencyReport(normal, "Normal priority" + period,
                               realtime.latenessLimitMicroseconds)
              << std::flush;

    PosixRealtimeScheduling scheduling;
    std::optional<LatencyRecord> raised;
    // Copied out of the section, which is gone by the time the text is printed.
    std::string refusal;
    {
        const RealtimeSection section(&scheduling, realtime.priority);
        refusal = section.refusal();
        // Without the priority there is no second measurement: raised stays empty, and that
        // selects the "not allowed" line below.
        if (section.priorityGranted())
            raised = measure(*clock, *seconds, "real-time priority");
    }
    if (raised)
        std::cout << '\n'
                  << latencyReport(*raised,
                                   "Real-time priority SCHED_FIFO " +
                                       std::to_string(realtime.priority) + period,
                                   realtime.latenessLimitMicroseconds);
    else
        std::cout << "\nReal-time priority: not allowed.\n";
    // Tested apart from raised, so a refusal text is printed even when the second measurement took
    // place.
    if (!refusal.empty())
        std::cout << realtimeRefusalMessage(refusal) << '\n';
    // Late passes or a refused priority do not change the status; the verdict is only in the
    // printed report.
    return 0;
}

} // namespace

Verb latencyVerb()
{
    // The default of 60 is spelled out in this text and has to follow kDefaultSeconds.
    return {kName, kUsage,
            "measure how late the servo loop's passes come on this computer (N seconds at normal "
            "and at real-time priority, default 60)",
            runLatency};
}

} // namespace ruvize
