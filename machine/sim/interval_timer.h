#pragma once

#include <cstdint>

namespace ruvize {

// Counter 0 of the board's interval timer: loaded with a 16-bit count (0 meaning 65536), it
// counts down at a fixed rate and wraps. Reading goes through a latch command or, without
// one, straight from the running counter; either way low byte first, then high byte.
class IntervalTimer {
public:
    explicit IntervalTimer(double ticksPerSecond) : ticksPerSecond_(ticksPerSecond) {}

    void writeControl(std::uint8_t value, std::int64_t nowMicroseconds);
    void writeCounter(std::uint8_t value, std::int64_t nowMicroseconds);
    std::uint8_t readCounter(std::int64_t nowMicroseconds);

    // A stopped timer keeps its count (a fault of the board to test against).
    void setStopped(bool stopped, std::int64_t nowMicroseconds);
    std::uint16_t count(std::int64_t nowMicroseconds) const;
    double ticksPerSecond() const { return ticksPerSecond_; }

private:
    std::int64_t ticksSinceLoad(std::int64_t nowMicroseconds) const;

    double ticksPerSecond_;
    std::uint32_t load_ = 65536;
    std::int64_t loadTime_ = 0;
    std::int64_t stoppedTicks_ = 0;
    bool stopped_ = false;
    std::uint16_t pendingLoad_ = 0;
    bool loadHighNext_ = false;
    std::uint16_t latched_ = 0;
    bool latchValid_ = false;
    bool readHighNext_ = false;
};

} // namespace ruvize
