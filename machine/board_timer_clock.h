#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <memory>

namespace ruvize {

class PortIo;

// The Standard DC board's interval timer read as a clock: the clock the servo loops of a real
// board run on. Its 16-bit count wraps many times a second, so it must be read more often than
// that (the loops read it without pause).
class BoardTimerClock final : public Clock {
public:
    // Starts the timer and measures its rate against `reference`; none when it does not run.
    static std::unique_ptr<BoardTimerClock> start(PortIo &ports, Clock &reference);

    std::int64_t microseconds() override;

private:
    BoardTimerClock(PortIo &ports, double ticksPerSecond);

    PortIo &ports_;
    double ticksPerSecond_;
    std::uint16_t previous_ = 0;
    std::int64_t wraps_ = 0;
};

} // namespace ruvize
