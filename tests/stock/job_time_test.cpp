// The job time on worked figures of the axes' move profile.
#include "stock/job_time.h"
#include "stock/part_summary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ruvize {
namespace {

constexpr MachineTiming kMill{4000.0, 500000.0, 16.0, 11.0};

TEST(JobTime, StraightMovesRampAtTheAcceleration)
{
    struct Case {
        double length, feed, seconds;
    };
    // Long: L / F plus one ramp (F / A). Short (F^2 / A > L): up to sqrt(A L) and down again,
    // 2 sqrt(L / A).
    const Case cases[] = {
        {100.0, 1000.0, (0.1 + 0.002) * 60.0},
        {1.0, 1000.0, 2.0 * std::sqrt(1.0 / 500000.0) * 60.0},
        {0.0, 1000.0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        JobTime time(kMill);
        time.straight(c.length, c.feed);
        EXPECT_NEAR(time.seconds(), c.seconds, 1e-9);
    }
    JobTime rapid(kMill);
    rapid.rapid(400.0);
    EXPECT_NEAR(rapid.seconds(), (0.1 + 4000.0 / 500000.0) * 60.0, 1e-9);
}

TEST(JobTime, ArcsDwellsAndToolChangesAddTheirTime)
{
    JobTime time(kMill);
    time.arc(10.0, 600.0);
    time.dwell(2.5);
    time.toolChange(true);
    time.toolChange(false);
    EXPECT_NEAR(time.seconds(), 1.0 + 2.5 + 11.0 + 16.0, 1e-9);
}

TEST(JobTime, TextGrowsWithTheTime)
{
    EXPECT_EQ(jobTimeText(12.34), "12.3 s");
    EXPECT_EQ(jobTimeText(125.4), "2 min 05 s");
    EXPECT_EQ(jobTimeText(3725.0), "1 h 02 min 05 s");
}

} // namespace
} // namespace ruvize
