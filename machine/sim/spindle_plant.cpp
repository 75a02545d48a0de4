/*
 * Turns the DAC command, or a runaway speed, into motor motion and adds it to an encoder angle,
 * from which the index pulse is derived.
 */
#include "machine/sim/spindle_plant.h"

namespace ruvize {

void SpindlePlant::step(double seconds, bool driveEnabled)
{
    double target = driveEnabled ? command_ * parameters_.rpmPerCommand : 0.0;
    if (runawayRpm_ >= 0.0)
        target = runawayRpm_;
    const double timeConstant =
        driveEnabled ? parameters_.timeConstant : parameters_.coastTimeConstant;
    const double revolutionMinutes = motor_.step(target, timeConstant, seconds);
    // The speed is in rpm but the step in seconds, hence the 60.
    counts_ += revolutionMinutes / 60.0 * parameters_.countsPerRevolution;
}

bool SpindlePlant::indexPulse() const
{
    if (counter_.cut())
        return false;
    return wrapInto(counts_, parameters_.countsPerRevolution) < parameters_.indexWidth;
}

} // namespace ruvize
