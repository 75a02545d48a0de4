#include "machine/operator_stop.h"

#include "support/scripted_platform.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

// The poll takes the window's pending input, which costs far more than a servo step: it is
// asked at most every 20 ms, and a stop once seen stands until the next run installs a poll.
TEST(OperatorStop, IsPolledSparinglyAndStandsOnceAskedFor)
{
    VirtualClock clock(0);
    OperatorStop stop(clock);
    EXPECT_FALSE(stop.requested()); // nothing installed
    int polls = 0;
    bool escape = false;
    stop.install([&] {
        ++polls;
        return escape;
    });
    for (int ms = 0; ms < 100; ++ms) {
        clock.advance(1000);
        EXPECT_FALSE(stop.requested());
    }
    EXPECT_EQ(polls, 100 / OperatorStop::kPollMilliseconds);
    escape = true;
    clock.advance(OperatorStop::kPollMilliseconds * 1000);
    EXPECT_TRUE(stop.requested());
    escape = false;
    EXPECT_TRUE(stop.requested());
    stop.install(nullptr);
    EXPECT_FALSE(stop.requested());
}

} // namespace
} // namespace ruvize::testing
