/*
 * Checks that CoreDumpsOff turns core dumps off through both the core size limit and the dumpable
 * flag, and that nested guards restore both only when the outermost one ends.
 */
#include "platform/secret_memory.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>

namespace ruvize {
namespace {

TEST(SecretMemory, NoCoreDumpWhileAGuardLivesAndTheStateComesBack)
{
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &before), 0);
    const int dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    {
        const CoreDumpsOff outer;
        {
            const CoreDumpsOff inner;
            EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        }
        rlimit during{};
        ASSERT_EQ(getrlimit(RLIMIT_CORE, &during), 0);
        EXPECT_EQ(during.rlim_cur, 0u);
        // Only the soft limit may drop: a process without privileges cannot raise a lowered hard
        // limit again.
        EXPECT_EQ(during.rlim_max, before.rlim_max);
        EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    }
    rlimit after{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &after), 0);
    EXPECT_EQ(after.rlim_cur, before.rlim_cur);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), dumpable);
}

} // namespace
} // namespace ruvize
