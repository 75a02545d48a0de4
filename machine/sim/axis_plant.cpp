/*
 * Turns the DAC command of one simulated axis into an encoder position. step lets the motor follow
 * the commanded speed and adds the distance to counts_, from which counter, switch and index pulse
 * are derived. counts_ runs in the encoder's direction; multiplied by countsTowardSwitch, 1 or -1,
 * it points toward the switch.
 */
#include "machine/sim/axis_plant.h"

#include <algorithm>

namespace ruvize {

AxisPlant::AxisPlant(const AxisPlantParameters &parameters)
    : parameters_(parameters), switchCounts_(parameters.switchPosition * parameters.countsPerUnit)
{
    const double up = (parameters.switchPosition + parameters.overtravel) *
                      parameters.countsPerUnit * parameters.countsTowardSwitch;
    const double down =
        -parameters.travel * parameters.countsPerUnit * parameters.countsTowardSwitch;
    // With countsTowardSwitch at -1 the switch end has the lower count, so the two ends are sorted
    // here.
    upperStop_ = std::max(up, down);
    lowerStop_ = std::min(up, down);
    counts_ = parameters.startPosition * parameters.countsPerUnit * parameters.countsTowardSwitch;
}

void AxisPlant::step(double seconds, bool powered)
{
    const double target = powered ? command_ * parameters_.velocityPerCommand : 0.0;
    double moved = motor_.step(target, parameters_.timeConstant, seconds);
    if (fastest_ >= 0.0) {
        moved = std::clamp(moved, -fastest_ * seconds, fastest_ * seconds);
        // The motor's own speed is cut too, or the slide would leap ahead once the limit is
        // lifted.
        motor_.limitSpeed(fastest_);
    }
    counts_ += moved;
    // A hard stop holds the slide; the stalled motor has no speed.
    if (counts_ > upperStop_) {
        counts_ = upperStop_;
        motor_.halt();
    } else if (counts_ < lowerStop_) {
        counts_ = lowerStop_;
        motor_.halt();
    }
}

bool AxisPlant::indexPulse() const
{
    if (counter_.cut())
        return false;
    return wrapInto(positionCounts(), parameters_.countsPerRevolution) < parameters_.indexWidth;
}

} // namespace ruvize
