#pragma once

#include <cstdint>

namespace ruvize {

class Clock;
class PortIo;

namespace dcboard {

// Sets counter 0 of the Standard DC board's interval timer counting down from its top.
void startTimer(PortIo &ports);

// The timer's rate in ticks per second, counted against `clock` over `milliseconds` (the safety
// port is polled while waiting, as every busy loop of the board does); 0 when it does not run.
double measureTimerRate(PortIo &ports, Clock &clock, std::int32_t milliseconds);

} // namespace dcboard
} // namespace ruvize
