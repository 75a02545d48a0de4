/*
 * Locks the process's memory and moves the calling thread to SCHED_FIFO and back; an empty string
 * means success. Raise and restore belong on the same thread, since each acts on its caller while
 * the saved settings sit in the object.
 */
#include "platform/realtime_scheduling.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>

#include <cstring>

namespace ruvize {

std::string PosixRealtimeScheduling::lockMemory()
{
    if (::mlockall(MCL_CURRENT | MCL_FUTURE) == 0)
        return {};
    return std::strerror(errno);
}

void PosixRealtimeScheduling::unlockMemory()
{
    ::munlockall();
}

std::string PosixRealtimeScheduling::raisePriority(int priority)
{
    sched_param saved{};
    int policy = 0;
    if (const int error = ::pthread_getschedparam(::pthread_self(), &policy, &saved))
        return std::strerror(error);
    sched_param wanted{};
    wanted.sched_priority = priority;
    if (const int error = ::pthread_setschedparam(::pthread_self(), SCHED_FIFO, &wanted))
        return std::strerror(error);
    // Only the first raise saves: a second would record SCHED_FIFO itself, and restoring would
    // then leave the thread real-time.
    if (!raised_) {
        savedPolicy_ = policy;
        savedPriority_ = saved.sched_priority;
        raised_ = true;
    }
    return {};
}

void PosixRealtimeScheduling::restorePriority()
{
    if (!raised_)
        return;
    sched_param saved{};
    saved.sched_priority = savedPriority_;
    ::pthread_setschedparam(::pthread_self(), savedPolicy_, &saved);
    raised_ = false;
}

} // namespace ruvize
