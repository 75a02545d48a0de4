#pragma once

#include <cstdint>

namespace ruvize {

// The millisecond clock of the machine loops and the animation. The machine's simulated board
// shares it, so in tests a virtual clock makes every timed loop deterministic.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic time since an arbitrary start, in microseconds.
    virtual std::int64_t microseconds() = 0;
    std::int64_t milliseconds() { return microseconds() / 1000; }
};

// The real clock of the program (steady, unaffected by changes of the wall clock).
class SteadyClock final : public Clock {
public:
    std::int64_t microseconds() override;
};

} // namespace ruvize
