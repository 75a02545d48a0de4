/*
 * Works out a down-counter's value from the time since its load instead of ticking it.
 * writeCounter takes the count in two bytes and sets load_ and loadTime_, from which count derives
 * the present value. Reading and loading each keep their own low/high byte turn, and a new mode in
 * writeControl resets both.
 */
#include "machine/sim/interval_timer.h"

namespace ruvize {

std::int64_t IntervalTimer::ticksSinceLoad(std::int64_t now) const
{
    if (stopped_)
        return stoppedTicks_;
    return static_cast<std::int64_t>(static_cast<double>(now - loadTime_) * ticksPerSecond_ / 1e6);
}

std::uint16_t IntervalTimer::count(std::int64_t now) const
{
    const std::int64_t ticks = ticksSinceLoad(now) % 65536;
    // Adding 65536 keeps the sum positive once the counter has passed zero: load 1000 after 1200
    // ticks gives 65336.
    return static_cast<std::uint16_t>((static_cast<std::int64_t>(load_) - ticks + 65536) % 65536);
}

void IntervalTimer::writeControl(std::uint8_t value, std::int64_t now)
{
    if ((value & 0xC0) != 0)
        return; // another counter
    if ((value & 0x30) == 0) {
        latched_ = count(now);
        latchValid_ = true;
        readHighNext_ = false;
        return;
    }
    // A new mode: the counter waits for its count, low byte first.
    loadHighNext_ = false;
    readHighNext_ = false;
    latchValid_ = false;
}

void IntervalTimer::writeCounter(std::uint8_t value, std::int64_t now)
{
    if (!loadHighNext_) {
        pendingLoad_ = value;
        loadHighNext_ = true;
        return;
    }
    pendingLoad_ = static_cast<std::uint16_t>(pendingLoad_ | (value << 8));
    loadHighNext_ = false;
    load_ = pendingLoad_ == 0 ? 65536u : pendingLoad_;
    loadTime_ = now;
    stoppedTicks_ = 0;
}

std::uint8_t IntervalTimer::readCounter(std::int64_t now)
{
    // Without a latch each byte comes from the count of its own moment: 0x0100, then 0x00FF, reads
    // as 0x0000.
    const std::uint16_t value = latchValid_ ? latched_ : count(now);
    if (!readHighNext_) {
        readHighNext_ = true;
        return static_cast<std::uint8_t>(value & 0xFF);
    }
    readHighNext_ = false;
    latchValid_ = false;
    return static_cast<std::uint8_t>(value >> 8);
}

void IntervalTimer::setStopped(bool stopped, std::int64_t now)
{
    if (stopped == stopped_)
        return;
    if (stopped) {
        // Must come before stopped_ is set, since ticksSinceLoad then just returns stoppedTicks_.
        stoppedTicks_ = ticksSinceLoad(now);
    } else {
        // Resume counting from where it stood.
        loadTime_ = now - static_cast<std::int64_t>(static_cast<double>(stoppedTicks_) * 1e6 /
                                                    ticksPerSecond_);
    }
    stopped_ = stopped;
}

} // namespace ruvize
