/*
 * Moves turret, arm and clamp at fixed rates toward what latch 0 asks for, then hands a tool over
 * when a clamp stroke ends with the arm in and the turret still. Without power everything holds
 * its place.
 */
#include "machine/sim/tool_changer_plant.h"

#include <algorithm>

namespace ruvize {

void ToolChangerPlant::step(double seconds, int latch0, bool powered)
{
    if (!powered)
        return;
    const int wanted = latch0 & 0x07;
    moving_ = wanted != pocket_;
    if (moving_ && !jamTurret) {
        // The turret only turns forward, one pocket after the other.
        turn_ += seconds / parameters_.secondsPerPocket;
        // A long step may pass several pockets: from 6 to 1 it counts 7, 0, 1.
        while (turn_ >= 1.0 && pocket_ != wanted) {
            turn_ -= 1.0;
            pocket_ = (pocket_ + 1) % 8;
        }
        if (pocket_ == wanted) {
            turn_ = 0.0;
            moving_ = false;
        }
    }
    if (!jamArm) {
        const double armStep = seconds / parameters_.armTravelSeconds;
        arm_ = (latch0 & 0x08) ? std::min(1.0, arm_ + armStep) : std::max(0.0, arm_ - armStep);
    }
    const double clampStep = seconds / parameters_.clampSeconds;
    const double before = clamp_;
    clamp_ =
        (latch0 & 0x10) ? std::min(1.0, clamp_ + clampStep) : std::max(0.0, clamp_ - clampStep);
    // The arm holds the pocket under the spindle only when it is fully in.
    if (arm_ > 0.0 || moving_)
        return;
    int &pocket = pocketTools_[pocket_];
    // Comparing with the earlier position picks out the one step that ends the stroke; an occupied
    // destination blocks the transfer.
    if (clamp_ >= 1.0 && before < 1.0 && pocket == 0) {
        pocket = spindleTool_;
        spindleTool_ = 0;
    } else if (clamp_ <= 0.0 && before > 0.0 && spindleTool_ == 0) {
        spindleTool_ = pocket;
        pocket = 0;
    }
}

} // namespace ruvize
