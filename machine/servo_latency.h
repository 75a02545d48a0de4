#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ruvize {

class Clock;

// How late a servo pass may come after its deadline before the loop counts the machine as out
// of control and stops the drives: three periods of the 1 ms loop.
inline constexpr std::int64_t kDefaultServoLatenessLimitMicroseconds = 3000;

// What a run of the loop's pattern says about this computer.
enum class LatencyVerdict {
    Good,   // every pass within half a period of its deadline
    Usable, // some passes later than that, none as late as the limit
    Unfit,  // a pass as late as the limit: the servo loop would have stopped the drives
};

struct LatencyHistogramRow {
    std::int64_t upToMicroseconds; // the row's upper bound; the last row has none (-1)
    std::int64_t passes;
};

// The gaps between the passes of a loop of fixed period. The distribution is kept in buckets of
// a microsecond up to a bound, so that hours of passes take the same memory as seconds; the worst
// gap is kept exactly.
class LatencyRecord {
public:
    explicit LatencyRecord(std::int64_t periodMicroseconds);

    void addGap(std::int64_t microseconds);

    std::int64_t periodMicroseconds() const { return period_; }
    std::int64_t passes() const { return passes_; }
    std::int64_t worstGapMicroseconds() const { return worst_; }
    // The gap that `fraction` (0 to 1) of the passes do not exceed; past the buckets' bound, the
    // worst gap.
    std::int64_t percentileMicroseconds(double fraction) const;
    // The passes by gap, in rows bounded by multiples of the period.
    std::vector<LatencyHistogramRow> histogram() const;
    LatencyVerdict verdict(std::int64_t latenessLimitMicroseconds) const;

private:
    std::int64_t period_;
    std::int64_t passes_ = 0;
    std::int64_t worst_ = 0;
    std::int64_t beyondBuckets_ = 0;
    std::vector<std::int64_t> buckets_;
};

// Runs the servo loop's pattern on `clock` for `durationMicroseconds`: the clock polled without
// pause until the next pass is due, the pass, the next deadline one period on (late passes
// catch up, as the moves' loops do). `progress` is told the elapsed time about once a second.
LatencyRecord measureLoopLatency(Clock &clock, std::int64_t periodMicroseconds,
                                 std::int64_t durationMicroseconds,
                                 const std::function<void(std::int64_t elapsed)> &progress);

// The figures of a record as the `latency` verb prints them; `heading` names the run.
std::string latencyReport(const LatencyRecord &record, const std::string &heading,
                          std::int64_t latenessLimitMicroseconds);

} // namespace ruvize
