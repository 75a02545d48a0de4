/*
 * Rations calls to the installed poll; between two polls a busy loop gets false without asking.
 */
#include "machine/operator_stop.h"

#include "platform/clock.h"

namespace ruvize {

bool OperatorStop::requested()
{
    if (!poll_)
        return false;
    const std::int64_t now = clock_.milliseconds();
    // A clock that has jumped back polls at once instead of waiting to pass lastPoll_ again.
    if (now - lastPoll_ < kPollMilliseconds && now >= lastPoll_)
        return false;
    lastPoll_ = now;
    return poll_();
}

} // namespace ruvize
