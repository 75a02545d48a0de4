#pragma once

#include "platform/clock.h"

namespace ruvize {

// Virtual time for the simulated machine: it stands still except that every reading moves it
// on by a fixed step. The simulated board reads it on every port access, so each access costs
// about what an ISA bus cycle costs, every busy loop ends, and a run is exactly repeatable.
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(std::int64_t stepPerReadMicroseconds = 1)
        : step_(stepPerReadMicroseconds)
    {
    }
    std::int64_t microseconds() override
    {
        now_ += step_;
        return now_;
    }
    // Reading without moving time on (reports and tests).
    std::int64_t now() const { return now_; }
    void advance(std::int64_t microseconds) { now_ += microseconds; }

private:
    std::int64_t now_ = 0;
    std::int64_t step_;
};

} // namespace ruvize
