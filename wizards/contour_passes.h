#pragma once

namespace ruvize {

// The depths of the contour wizard's passes (millimetres): from the initial depth down by the
// depth per pass, the last pass at the final depth. Nothing when the initial depth already
// lies a whole pass below the final depth.
class ContourPasses {
public:
    ContourPasses(double initialDepth, double finalDepth, double depthPerPass)
        : depth_(initialDepth), final_(finalDepth), perPass_(depthPerPass)
    {
    }
    // Moves to the next pass; false when there is none.
    bool next();
    double depth() const { return depth_; }
    // The pass in progress is the last one: the tool leaves the contour after it. A pass that
    // lies within the stop tolerance above the final depth counts as the last, so that the
    // retract and the exit are never lost to the tolerance or to rounding in the steps.
    bool last() const { return depth_ <= final_ + kTolerance; }

private:
    static constexpr double kTolerance = 0.001;

    double depth_;
    double final_;
    double perPass_;
    bool started_ = false;
    bool ended_ = false;
};

} // namespace ruvize
