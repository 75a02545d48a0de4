/*
 * Measures how well this computer keeps a fixed-period busy loop. measureLoopLatency polls the
 * clock, takes a deadline that has come as a pass and hands the gap since the pass before to a
 * LatencyRecord, which counts it in a bucket. Percentiles, histogram and verdict are worked out
 * from those counts and the worst gap when asked for, and latencyReport turns them into text.
 * Times are in microseconds until milliseconds() formats them.
 */
#include "machine/servo_latency.h"

#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace ruvize {
namespace {

// Gaps up to a tenth of a second are kept to the microsecond.
constexpr std::int64_t kBucketBound = 100000;
// The histogram's rows, in periods.
constexpr double kRowBounds[] = {1.05, 1.25, 1.5, 2, 3, 5, 10, 100};

std::string milliseconds(std::int64_t microseconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", static_cast<double>(microseconds) / 1000.0);
    return text;
}

const char *verdictText(LatencyVerdict verdict)
{
    switch (verdict) {
    case LatencyVerdict::Good:
        return "GOOD: every pass came within half a period of its deadline";
    case LatencyVerdict::Usable:
        return "USABLE: some passes came late, none as late as the limit; the axes follow less "
               "closely while a pass is late";
    case LatencyVerdict::Unfit:
        return "UNFIT: a pass came as late as the limit; the servo loop would have stopped the "
               "drives";
    }
    return "";
}

} // namespace

// The period is at least 1, so that a deadline moved on by it goes forward. The one extra bucket
// gives a gap of exactly kBucketBound its own index.
LatencyRecord::LatencyRecord(std::int64_t periodMicroseconds)
    : period_(std::max<std::int64_t>(periodMicroseconds, 1)), buckets_(kBucketBound + 1, 0)
{
}

void LatencyRecord::addGap(std::int64_t microseconds)
{
    // A negative gap, from a clock that stepped back, would become a huge index far outside the
    // buckets.
    microseconds = std::max<std::int64_t>(microseconds, 0);
    ++passes_;
    worst_ = std::max(worst_, microseconds);
    if (microseconds <= kBucketBound)
        ++buckets_[static_cast<std::size_t>(microseconds)];
    else
        ++beyondBuckets_;
}

std::int64_t LatencyRecord::percentileMicroseconds(double fraction) const
{
    if (passes_ == 0)
        return 0;
    // The rank of the wanted pass, rounded up: 0.5 of 5 passes is 2.5, so the third shortest gap
    // is returned.
    const auto wanted = static_cast<std::int64_t>(
        std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(passes_)));
    std::int64_t seen = 0;
    for (std::size_t gap = 0; gap < buckets_.size(); ++gap) {
        seen += buckets_[gap];
        // A fraction of 0 gives rank 0, which even an empty bucket 0 would meet; asking for at
        // least 1 returns the shortest gap recorded.
        if (seen >= std::max<std::int64_t>(wanted, 1))
            return static_cast<std::int64_t>(gap);
    }
    return worst_;
}

std::vector<LatencyHistogramRow> LatencyRecord::histogram() const
{
    std::vector<LatencyHistogramRow> rows;
    // The index runs on from row to row, so each bucket is counted once and the rows add up to
    // passes(). For a period of 1000 the first rows end at 1050 and 1250.
    std::size_t gap = 0;
    for (const double bound : kRowBounds) {
        const auto upTo = static_cast<std::int64_t>(std::llround(bound * double(period_)));
        LatencyHistogramRow row{upTo, 0};
        for (; gap < buckets_.size() && static_cast<std::int64_t>(gap) <= upTo; ++gap)
            row.passes += buckets_[gap];
        rows.push_back(row);
    }
    LatencyHistogramRow rest{-1, beyondBuckets_};
    for (; gap < buckets_.size(); ++gap)
        rest.passes += buckets_[gap];
    rows.push_back(rest);
    return rows;
}

LatencyVerdict LatencyRecord::verdict(std::int64_t latenessLimitMicroseconds) const
{
    // With a period of 1000 and a limit of 3000, a worst gap of 1500 is Good, 1501 is Usable and
    // 4000 is Unfit. The limit is tested first, so it also wins when it is below half a period.
    const std::int64_t worstLateness = worst_ - period_;
    if (worstLateness >= latenessLimitMicroseconds)
        return LatencyVerdict::Unfit;
    if (2 * worstLateness > period_)
        return LatencyVerdict::Usable;
    return LatencyVerdict::Good;
}

LatencyRecord measureLoopLatency(Clock &clock, std::int64_t periodMicroseconds,
                                 std::int64_t durationMicroseconds,
                                 const std::function<void(std::int64_t elapsed)> &progress)
{
    LatencyRecord record(periodMicroseconds);
    const std::int64_t start = clock.microseconds();
    std::int64_t deadline = start + record.periodMicroseconds();
    std::int64_t previousPass = start;
    std::int64_t nextProgress = start + 1000000;
    for (;;) {
        const std::int64_t now = clock.microseconds();
        // Tested before the deadline, so a pass due just at the end is not made: a duration of
        // 10000 at a period of 1000 gives nine passes at most.
        if (now - start >= durationMicroseconds)
            break;
        if (now < deadline)
            continue;
        record.addGap(now - previousPass);
        previousPass = now;
        // Counted from the old deadline, not from now. A pass due at 1000 but made at 3500 records
        // 3500, finds 2000 and 3000 already past, makes two short gaps and then waits for 4000.
        deadline += record.periodMicroseconds();
        if (progress && now >= nextProgress) {
            progress(now - start);
            nextProgress += 1000000;
        }
    }
    return record;
}

std::string latencyReport(const LatencyRecord &record, const std::string &heading,
                          std::int64_t latenessLimitMicroseconds)
{
    std::ostringstream out;
    out << heading << '\n';
    out << "  passes        " << record.passes() << '\n';
    out << "  worst gap     " << milliseconds(record.worstGapMicroseconds()) << '\n';
    const std::pair<const char *, double> percentiles[] = {
        {"50 %", 0.5}, {"99 %", 0.99}, {"99.9 %", 0.999}, {"99.99 %", 0.9999}};
    for (const auto &[name, fraction] : percentiles) {
        std::string label = std::string("  ") + name;
        label.resize(16, ' ');
        out << label << milliseconds(record.percentileMicroseconds(fraction)) << '\n';
    }
    out << "  gap up to     passes\n";
    for (const LatencyHistogramRow &row : record.histogram()) {
        std::string bound =
            row.upToMicroseconds < 0 ? std::string("longer") : milliseconds(row.upToMicroseconds);
        bound.insert(0, "    ");
        bound.resize(16, ' ');
        out << bound << row.passes << '\n';
    }
    out << "  verdict: " << verdictText(record.verdict(latenessLimitMicroseconds)) << '\n';
    return out.str();
}

} // namespace ruvize
