#include "stock/job_time.h"

#include <cmath>

namespace ruvize {

// The axes' profile: accelerate to the feed, run, brake to a stop. A move too short to reach
// its feed accelerates half-way and brakes the other half.
void JobTime::straight(double length, double feed, long count)
{
    if (!(length > 0.0) || !(feed > 0.0))
        return;
    const double a = timing_.acceleration;
    double minutes = length / feed;
    if (a > 0.0) {
        const double reached = feed * feed / a > length ? std::sqrt(a * length) : feed;
        minutes = length / reached + reached / a;
    }
    seconds_ += minutes * 60.0 * static_cast<double>(count);
}

void JobTime::arc(double length, double feed)
{
    if (length > 0.0 && feed > 0.0)
        seconds_ += length / feed * 60.0;
}

void JobTime::dwell(double seconds)
{
    if (seconds > 0.0 && std::isfinite(seconds))
        seconds_ += seconds;
}

} // namespace ruvize
