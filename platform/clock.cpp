/*
 * Reads the steady clock and cuts its time since epoch to whole microseconds.
 */
#include "platform/clock.h"

#include <chrono>

namespace ruvize {

std::int64_t SteadyClock::microseconds()
{
    using namespace std::chrono;
    return duration_cast<std::chrono::microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace ruvize
