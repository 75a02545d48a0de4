#pragma once

#include <cstdint>
#include <functional>

namespace ruvize {

class Clock;
class PortIo;

namespace dcboard {

// Sets counter 0 of the Standard DC board's interval timer counting down from its top.
void startTimer(PortIo &ports);

// The timer's rate in ticks per second, counted against `clock` over `milliseconds`, with
// `poll` called all the while (the board's busy loops keep reading its safety inputs); 0 when
// the timer does not run.
double measureTimerRate(PortIo &ports, Clock &clock, std::int32_t milliseconds,
                        const std::function<void()> &poll);

} // namespace dcboard
} // namespace ruvize
