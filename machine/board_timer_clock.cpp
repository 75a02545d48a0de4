/*
 * Turns the board's 16-bit timer count into running microseconds. start() sets the timer going and
 * measures its rate before constructing the clock, which divides by that rate; microseconds() then
 * extends the count by the wraps it notices between calls.
 */
#include "machine/board_timer_clock.h"

#include "machine/dc_board.h"
#include "machine/dc_timer.h"

namespace ruvize {

std::unique_ptr<BoardTimerClock> BoardTimerClock::start(PortIo &ports, Clock &reference)
{
    dcboard::startTimer(ports);
    const double rate = dcboard::measureTimerRate(
        ports, reference, 500, [&ports] { ports.readByte(dcboard::kSafetyPort); });
    // Written as a negation so that a NaN rate is refused as well.
    if (!(rate > 0.0))
        return nullptr;
    return std::unique_ptr<BoardTimerClock>(new BoardTimerClock(ports, rate));
}

BoardTimerClock::BoardTimerClock(PortIo &ports, double ticksPerSecond)
    : ports_(ports), ticksPerSecond_(ticksPerSecond), previous_(dcboard::readTimer(ports))
{
}

std::int64_t BoardTimerClock::microseconds()
{
    const std::uint16_t now = dcboard::readTimer(ports_);
    // From 65000 down to 200 is one wrap, making 65736 ticks; two wraps between reads would count
    // as one or none.
    if (now < previous_)
        ++wraps_;
    previous_ = now;
    const double ticks = static_cast<double>(wraps_) * 65536.0 + now;
    return static_cast<std::int64_t>(ticks / ticksPerSecond_ * 1e6);
}

} // namespace ruvize
