#pragma once

#include <cmath>

namespace ruvize {

// The cosine and sine along the points of an arc's polyline, each turned from the one before
// through the chord's angle: far cheaper than a cosine and a sine per point. The caller takes
// the exact values (setAngle) every kExactEvery points, so the error cannot grow, and wherever
// a point lies so near a pixel's edge that the error could matter (nearPixelEdge): then every
// pixel is the one the exact computation gives.
class ArcTurn {
public:
    static constexpr long kExactEvery = 32;

    explicit ArcTurn(double step) : turnCos_(std::cos(step)), turnSin_(std::sin(step)) {}

    void setAngle(double angle)
    {
        cos_ = std::cos(angle);
        sin_ = std::sin(angle);
    }
    void turn()
    {
        const double turned = cos_ * turnCos_ - sin_ * turnSin_;
        sin_ = sin_ * turnCos_ + cos_ * turnSin_;
        cos_ = turned;
    }
    double cos() const { return cos_; }
    double sin() const { return sin_; }

private:
    double turnCos_;
    double turnSin_;
    double cos_ = 1.0;
    double sin_ = 0.0;
};

// Whether a pixel coordinate lies so near a whole number that a computation a little off could
// put it in another pixel (NaN too).
inline bool nearPixelEdge(double coordinate)
{
    constexpr double kDoubt = 1.0e-6;
    const double fraction = coordinate - std::floor(coordinate);
    return !(fraction > kDoubt && fraction < 1.0 - kDoubt);
}

} // namespace ruvize
