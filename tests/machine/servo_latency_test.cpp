/*
 * Measures and judges how punctually a servo loop runs, and checks how such a loop asks the system
 * for memory locking and real-time priority. Gaps between passes go into a LatencyRecord, which
 * yields percentiles, a histogram and a verdict against a lateness limit; the loop tests fill one
 * from a clock that moves only when it is read. The scheduling tests use a recorder in place of
 * the system, so the order of lock, raise, restore and unlock can be compared as a list of
 * strings. The last test covers the range checks on the two settings behind all this.
 */
#include "machine/servo_latency.h"
#include "machine/servo_realtime.h"
#include "machine/sim/simulated_clock.h"
#include "platform/clock.h"
#include "platform/realtime_scheduling.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruvize {
namespace {

// A clock that moves on a fixed step at each reading, with one jump (the computer away).
class SteppingClock final : public Clock {
public:
    SteppingClock(std::int64_t step, std::int64_t jumpAt, std::int64_t jump)
        : step_(step), jumpAt_(jumpAt), jump_(jump)
    {
    }
    // Time passes only through these calls, so a loop that waits by polling the clock always gets
    // on. The first reading at or past jumpAt takes the whole jump: with a step of 10 and a jump
    // of 20000 at 500000, the reading after 499990 is 520000.
    std::int64_t microseconds() override
    {
        now_ += step_;
        if (now_ >= jumpAt_ && !jumped_) {
            now_ += jump_;
            jumped_ = true;
        }
        return now_;
    }

private:
    std::int64_t now_ = 0;
    std::int64_t step_;
    std::int64_t jumpAt_;
    std::int64_t jump_;
    // Without this flag every reading after the jump would jump again.
    bool jumped_ = false;
};

TEST(LatencyRecord, PercentilesHistogramAndVerdictFollowTheGaps)
{
    LatencyRecord record(1000);
    // 10000 gaps in all, so the ranks are easy to follow: the 9990th smallest (0.999) is still
    // 1000, the 9999th (0.9999) is 1400, and only the last one is 7000.
    for (int i = 0; i < 9990; ++i)
        record.addGap(1000);
    for (int i = 0; i < 9; ++i)
        record.addGap(1400);
    record.addGap(7000);

    EXPECT_EQ(record.passes(), 10000);
    EXPECT_EQ(record.worstGapMicroseconds(), 7000);
    EXPECT_EQ(record.percentileMicroseconds(0.5), 1000);
    EXPECT_EQ(record.percentileMicroseconds(0.999), 1000);
    EXPECT_EQ(record.percentileMicroseconds(0.9999), 1400);
    EXPECT_EQ(record.percentileMicroseconds(1.0), 7000);

    std::int64_t total = 0;
    // Each gap must land in exactly one row, so the rows add up to the number of passes.
    for (const LatencyHistogramRow &row : record.histogram())
        total += row.passes;
    EXPECT_EQ(total, record.passes());
    EXPECT_EQ(record.histogram().front().passes, 9990); // up to 1.05 periods
    EXPECT_EQ(record.histogram()[2].passes, 9);         // 1.25 to 1.5 periods

    // Lateness is the gap less the period: 7000 - 1000 = 6000 microseconds, over a limit of 3000
    // but within 8000.
    EXPECT_EQ(record.verdict(3000), LatencyVerdict::Unfit); // 6 ms late
    EXPECT_EQ(record.verdict(8000), LatencyVerdict::Usable);
}

TEST(LatencyRecord, GapsBeyondTheBucketsStillCountAndSetTheWorst)
{
    LatencyRecord record(1000);
    record.addGap(1000);
    // 250 periods long, so it is counted in the open last row, yet the worst gap and the top
    // percentile must still give its exact length and not the edge of a row.
    record.addGap(250000);
    EXPECT_EQ(record.worstGapMicroseconds(), 250000);
    EXPECT_EQ(record.percentileMicroseconds(1.0), 250000);
    EXPECT_EQ(record.histogram().back().passes, 1);
    EXPECT_EQ(record.verdict(3000), LatencyVerdict::Unfit);
}

TEST(LoopLatency, AStallShowsAsTheWorstGapAndTheLoopCatchesUp)
{
    SteppingClock clock(10, 500000, 20000);
    const LatencyRecord record = measureLoopLatency(clock, 1000, 2000000, nullptr);
    // 2 s of 1 ms passes; the 20 ms away shows as one gap of about 21 ms, and the passes that
    // were due meanwhile come back to back, as the moves' loops make them up.
    EXPECT_NEAR(static_cast<double>(record.passes()), 2000, 2);
    // One period plus the jump, 1000 + 20000; the tolerance is two steps of the clock.
    EXPECT_NEAR(static_cast<double>(record.worstGapMicroseconds()), 21000, 20);
    EXPECT_EQ(record.percentileMicroseconds(0.5), 1000);
    EXPECT_EQ(record.verdict(3000), LatencyVerdict::Unfit);
}

TEST(LoopLatency, ATimelyLoopIsGoodAndReportsItsFigures)
{
    // The jump is 0 long, so where it falls makes no difference. A step of 7 does not divide the
    // period, and a pass can be seen up to one reading late, hence the bound of 1007 below.
    SteppingClock clock(7, -1, 0);
    std::vector<std::int64_t> progress;
    const LatencyRecord record = measureLoopLatency(
        clock, 1000, 3000000, [&progress](std::int64_t elapsed) { progress.push_back(elapsed); });
    EXPECT_LE(record.worstGapMicroseconds(), 1007);
    EXPECT_EQ(record.verdict(3000), LatencyVerdict::Good);
    EXPECT_EQ(progress.size(), 2u); // at 1 s and 2 s

    const std::string report = latencyReport(record, "Normal priority", 3000);
    // Beginnings of lines and fragments, not whole lines, so that figures which depend on the
    // clock's step stay out of the comparison.
    for (const char *line :
         {"Normal priority\n", "  passes ", "  worst gap     1.00", "  50 % ", "  99.99 % ",
          "  gap up to     passes\n", "    1.050 ms", "    longer", "  verdict: GOOD"})
        EXPECT_NE(report.find(line), std::string::npos) << line << " in\n" << report;
}

// Records the calls a servo loop makes of the system, and refuses what it is told to.
class RecordingScheduling final : public RealtimeScheduling {
public:
    // An empty string means the call is granted; any other text is the system's reason for
    // refusing.
    std::string lockRefusal;
    std::string priorityRefusal;
    std::vector<std::string> calls;

    std::string lockMemory() override
    {
        calls.push_back("lock");
        return lockRefusal;
    }
    void unlockMemory() override { calls.push_back("unlock"); }
    // The call is recorded even when it is refused, so the tests can count the attempts.
    std::string raisePriority(int priority) override
    {
        calls.push_back("raise " + std::to_string(priority));
        return priorityRefusal;
    }
    void restorePriority() override { calls.push_back("restore"); }
};

TEST(RealtimeSection, RaisesThePriorityForItsLifeAndGivesBackOnlyWhatWasGranted)
{
    for (const bool refused : {false, true}) {
        RecordingScheduling scheduling;
        scheduling.priorityRefusal = refused ? "Operation not permitted" : "";
        {
            // The section lives in a block of its own: its destructor has to run before the calls
            // are compared, or the restore would be missing from the list.
            const RealtimeSection section(&scheduling, 70);
            EXPECT_EQ(section.priorityGranted(), !refused);
            EXPECT_EQ(section.refusal(), scheduling.priorityRefusal);
        }
        const std::vector<std::string> expected =
            refused ? std::vector<std::string>{"raise 70"}
                    : std::vector<std::string>{"raise 70", "restore"};
        EXPECT_EQ(scheduling.calls, expected);
    }
}

TEST(RealtimeSection, WithoutASchedulingSeamAsksForNothing)
{
    testing::TempDir dir;
    const Settings settings(dir.path().string());
    ServoRealtime realtime(settings);
    const RealtimeSection section(nullptr, 80);
    // Not asking differs from being refused: there is no reason to report, and no priority either.
    EXPECT_TRUE(section.refusal().empty());
    EXPECT_FALSE(section.priorityGranted());
    // Outside a loop no pass is late, however long since the last.
    EXPECT_TRUE(realtime.passOnTime(1000000000));
}

TEST(ServoRealtime, LocksMemoryOnceRaisesPerLoopAndSaysARefusalOnce)
{
    testing::TempDir dir;
    const Settings settings(dir.path().string());
    // Written before ServoRealtime is constructed from the settings, and unlike the default, so
    // the "raise 42" entries prove that the setting is used.
    settings.writeSetting("MachineConfiguration", kServoPriorityKey, 42);
    RecordingScheduling scheduling;
    scheduling.priorityRefusal = "Operation not permitted";
    std::vector<std::string> notices;
    {
        ServoRealtime realtime(settings);
        realtime.useScheduling(&scheduling,
                               [&notices](const std::string &text) { notices.push_back(text); });
        SimulatedClock clock;
        for (int loop = 0; loop < 2; ++loop) {
            // Only the outer section raises the priority. The nested one makes no call, so two
            // rounds give two entries and not four.
            const ServoLoopSection outer(realtime, clock, LoopTiming::PriorityOnly);
            const ServoLoopSection nested(realtime, clock, LoopTiming::Watched); // homing's moves
        }
        scheduling.priorityRefusal.clear();
        // Granted this time. At the end of the block objects go in reverse order, this section
        // before the ServoRealtime, which gives "restore" and then "unlock".
        const ServoLoopSection granted(realtime, clock, LoopTiming::Watched);
    }
    const std::vector<std::string> calls{"lock",     "raise 42", "raise 42",
                                         "raise 42", "restore",  "unlock"};
    EXPECT_EQ(scheduling.calls, calls);
    // Two loops were refused but the operator is told once. An ASSERT, because the text is read
    // from the first entry next.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("without real-time priority (priority: Operation not permitted)"),
              std::string::npos)
        << notices[0];
    EXPECT_NE(notices[0].find("setcap"), std::string::npos);
}

TEST(ServoRealtime, SettingsOutOfRangeGiveTheDefaults)
{
    testing::TempDir dir;
    const Settings settings(dir.path().string());
    // The expected fallbacks come from a default-constructed value, so a change of the defaults
    // needs no change here.
    const ServoRealtimeSettings defaults;
    struct Case {
        const char *priority, *lateness;
        int expectedPriority;
        std::int64_t expectedLateness;
    };
    // The lateness is stored in milliseconds and read in microseconds, so "5" gives 5000.
    // Priorities 0 and 100 are refused while 90 is taken.
    const Case cases[] = {{"90", "5", 90, 5000},
                          {"0", "0.5", defaults.priority, defaults.latenessLimitMicroseconds},
                          {"100", "1e300", defaults.priority, defaults.latenessLimitMicroseconds},
                          {"nan", "abc", defaults.priority, defaults.latenessLimitMicroseconds}};
    for (const Case &c : cases) {
        // Written as raw text, since "nan" and "abc" could not be stored as sound numbers.
        settings.writeSettingText("MachineConfiguration", kServoPriorityKey, c.priority);
        settings.writeSettingText("MachineConfiguration", kServoLatenessKey, c.lateness);
        const ServoRealtimeSettings read = readServoRealtimeSettings(settings);
        EXPECT_EQ(read.priority, c.expectedPriority) << c.priority;
        EXPECT_EQ(read.latenessLimitMicroseconds, c.expectedLateness) << c.lateness;
    }
}

} // namespace
} // namespace ruvize
