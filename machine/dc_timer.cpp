/*
 * Starts the board's interval timer and measures its tick rate against the millisecond clock.
 */
#include "machine/dc_timer.h"

#include "machine/dc_board.h"
#include "platform/clock.h"

namespace ruvize::dcboard {

void startTimer(PortIo &ports)
{
    ports.writeByte(kTimerControlPort, 0x30);
    ports.writeByte(kTimerPort, 0x00);
    ports.writeByte(kTimerPort, 0x00);
}

// The interval must be shorter than one 65536-tick turn, as only a single wrap is corrected.
double measureTimerRate(PortIo &ports, Clock &clock, std::int32_t milliseconds,
                        const std::function<void()> &poll)
{
    for (int i = 0; i < 5; ++i)
        readTimer(ports);
    const std::int32_t t0 = readTimer(ports);

    const auto start = static_cast<std::int32_t>(clock.milliseconds());
    std::int32_t elapsed = 0;
    do {
        poll();
        elapsed = static_cast<std::int32_t>(clock.milliseconds()) - start;
    } while (elapsed < milliseconds);

    std::int32_t t1 = readTimer(ports);
    if (t1 < t0)
        t1 += 65536;
    if (t1 <= t0)
        return 0.0;
    // Divides by the time really elapsed, since poll may overrun: 1036 ticks in 500 ms give 2072
    // per second.
    return (t1 - t0) / (elapsed / 1000.0);
}

} // namespace ruvize::dcboard
