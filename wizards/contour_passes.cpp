/*
 * Steps the depth down on each call and clamps an overshoot: 0 to -20 by 8 gives 0, -8, -16, -20.
 */
#include "wizards/contour_passes.h"

namespace ruvize {

bool ContourPasses::next()
{
    if (ended_)
        return false;
    if (started_) {
        if (last()) {
            ended_ = true;
            return false;
        }
        depth_ -= perPass_;
    }
    started_ = true;
    if (depth_ <= final_ - perPass_ + kTolerance) {
        ended_ = true;
        return false;
    }
    if (depth_ < final_)
        depth_ = final_;
    return true;
}

} // namespace ruvize
