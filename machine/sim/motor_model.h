#pragma once

#include <algorithm>
#include <cmath>

namespace ruvize {

// A motor whose speed follows its target with a first-order lag, stepped exactly: the
// position advances by the integral of the speed over the step, so step size does not change
// where the motor ends up.
class FirstOrderMotor {
public:
    double speed() const { return speed_; }
    void halt() { speed_ = 0.0; }
    void limitSpeed(double most) { speed_ = std::clamp(speed_, -most, most); }

    // Returns how far the motor turned during the step (in the unit of the speed × seconds).
    double step(double targetSpeed, double timeConstant, double seconds)
    {
        if (timeConstant != cachedTimeConstant_ || seconds != cachedSeconds_) {
            cachedTimeConstant_ = timeConstant;
            cachedSeconds_ = seconds;
            decay_ = std::exp(-seconds / timeConstant);
        }
        const double excess = speed_ - targetSpeed;
        const double travelled = targetSpeed * seconds + excess * timeConstant * (1.0 - decay_);
        speed_ = targetSpeed + excess * decay_;
        return travelled;
    }

private:
    double speed_ = 0.0;
    double cachedTimeConstant_ = 0.0;
    double cachedSeconds_ = 0.0;
    double decay_ = 1.0;
};

// Floor modulo for positions that may be negative.
inline double wrapInto(double value, double period)
{
    const double r = std::fmod(value, period);
    return r < 0.0 ? r + period : r;
}

} // namespace ruvize
