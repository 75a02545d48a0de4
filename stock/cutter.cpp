#include "stock/cutter.h"

#include "document/tool_table.h"

#include <algorithm>
#include <cmath>

namespace ruvize {

std::optional<Cutter> Cutter::of(const ToolData &tool)
{
    const double radius = tool.diameter / 2.0;
    if (!tool.used || !(radius > 0.0) || !std::isfinite(radius))
        return std::nullopt;
    switch (static_cast<ToolType>(tool.type)) {
    case ToolType::BallNose:
        return Cutter{Shape::Ball, radius, 0.0};
    case ToolType::Drill:
        return Cutter{Shape::Point, radius, 0.0};
    case ToolType::Radius:
        // The tool table has no corner radius; a quarter of the diameter is the common middle
        // of the bull-nose cutters sold for small mills.
        return Cutter{Shape::Bull, radius, radius / 2.0};
    case ToolType::End:
    case ToolType::Bore:
    case ToolType::Other:
    case ToolType::NotUsed:
        break;
    }
    return Cutter{Shape::Flat, radius, 0.0};
}

Cutter Cutter::needle(double cellWidth, double cellDepth)
{
    return {Shape::Flat, std::hypot(cellWidth, cellDepth) / 2.0, 0.0};
}

double Cutter::heightAt(double distance) const
{
    const double d = std::min(distance, radius);
    switch (shape) {
    case Shape::Flat:
        return 0.0;
    case Shape::Ball:
        return radius - std::sqrt(std::max(0.0, radius * radius - d * d));
    case Shape::Point:
        return d / std::tan(kDrillPointHalfAngle);
    case Shape::Bull: {
        const double flat = radius - cornerRadius;
        if (d <= flat)
            return 0.0;
        const double out = d - flat;
        return cornerRadius - std::sqrt(std::max(0.0, cornerRadius * cornerRadius - out * out));
    }
    }
    return 0.0;
}

SweptCutter::SweptCutter(const Cutter &cutter, const Point3 &a, const Point3 &b)
    : cutter_(cutter), a_(a), vx_(b.x - a.x), vy_(b.y - a.y), dz_(b.z - a.z),
      s2_(vx_ * vx_ + vy_ * vy_)
{
}

namespace {

// Cells exactly at the tool's radius are reached: two moves meeting at a point compute the
// distance of such a cell differently by a rounding error, and without the margin the second
// move would cut a cell the first left, which would look like a rapid cutting material.
constexpr double kReachMargin = 1e-9; // square millimetres

} // namespace

std::optional<SweptCutter::Reach> SweptCutter::reach(double wx, double wy) const
{
    const double r2 = cutter_.radius * cutter_.radius + kReachMargin;
    const double w2 = wx * wx + wy * wy;
    // A move shorter than this horizontally is a plunge: the axis stays over one point.
    if (s2_ <= 1e-18) {
        if (w2 > r2)
            return std::nullopt;
        return Reach{0.0, 1.0, w2, 0.0};
    }
    const double along = wx * vx_ + wy * vy_;
    const double foot = along / s2_;
    const double perpendicular2 = std::max(0.0, w2 - along * foot);
    if (perpendicular2 > r2)
        return std::nullopt;
    const double half = std::sqrt((r2 - perpendicular2) / s2_);
    const double from = std::max(0.0, foot - half);
    const double to = std::min(1.0, foot + half);
    if (from > to)
        return std::nullopt;
    return Reach{from, to, perpendicular2, foot};
}

std::optional<double> SweptCutter::lowestOver(double x, double y) const
{
    const double wx = x - a_.x;
    const double wy = y - a_.y;
    const std::optional<Reach> r = reach(wx, wy);
    if (!r)
        return std::nullopt;
    switch (cutter_.shape) {
    case Cutter::Shape::Flat:
        return lowestFlat(*r);
    case Cutter::Shape::Ball:
        return lowestBall(wx, wy);
    case Cutter::Shape::Point:
        return lowestPoint(*r);
    case Cutter::Shape::Bull:
        return lowestBull(wx, wy, *r);
    }
    return std::nullopt;
}

// Z is linear along the move, so the flat end is lowest at one end of the reach.
double SweptCutter::lowestFlat(const Reach &r) const
{
    return std::min(tipZ(r.from), tipZ(r.to));
}

// The ball's centre sweeps a segment, the ball a capsule: the lowest point over the point is
// the lower of the two end spheres and the cylinder around the segment.
double SweptCutter::lowestBall(double wx, double wy) const
{
    const double radius = cutter_.radius;
    const double r2 = radius * radius;
    double lowest = HUGE_VAL;
    const auto sphere = [&](double dx, double dy, double tip) {
        const double q = dx * dx + dy * dy;
        if (q <= r2 + kReachMargin)
            lowest = std::min(lowest, tip + radius - std::sqrt(std::max(0.0, r2 - q)));
    };
    sphere(wx, wy, a_.z);
    sphere(wx - vx_, wy - vy_, a_.z + dz_);
    if (s2_ > 1e-18) {
        // Points (x, y, z) at the radius from the axis, with zeta = z - (a.z + radius):
        // s2 zeta^2 - 2 g dz zeta + (h U - g^2 - r^2 U) = 0, U the squared 3-D length.
        const double g = wx * vx_ + wy * vy_;
        const double h = wx * wx + wy * wy;
        const double u = s2_ + dz_ * dz_;
        const double discriminant = g * g * dz_ * dz_ - s2_ * (h * u - g * g - r2 * u);
        if (discriminant >= 0.0) {
            const double zeta = (g * dz_ - std::sqrt(discriminant)) / s2_;
            const double t = (g + zeta * dz_) / u;
            if (t >= 0.0 && t <= 1.0)
                lowest = std::min(lowest, a_.z + radius + zeta);
        }
    }
    return lowest;
}

// z(t) + k d(t) is convex along the move (d is the norm of an affine function), so the lowest
// point is its stationary point held to the reach.
double SweptCutter::lowestPoint(const Reach &r) const
{
    const double k = 1.0 / std::tan(kDrillPointHalfAngle);
    double t = dz_ > 0.0 ? r.from : r.to;
    if (s2_ > 1e-18 && k * k * s2_ > dz_ * dz_) {
        const double offset =
            std::fabs(dz_) * std::sqrt(r.perpendicular2 / (s2_ * (k * k * s2_ - dz_ * dz_)));
        t = std::clamp(r.foot + (dz_ > 0.0 ? -offset : offset), r.from, r.to);
    }
    const double along = (t - r.foot);
    return tipZ(t) + k * std::sqrt(r.perpendicular2 + s2_ * along * along);
}

// The corner's height grows convexly with the distance, so z along the reach is convex too: a
// golden-section search finds its lowest point to well below a micrometre.
double SweptCutter::lowestBull(double wx, double wy, const Reach &r) const
{
    const auto heightAt = [&](double t) {
        const double dx = wx - t * vx_;
        const double dy = wy - t * vy_;
        return tipZ(t) + cutter_.heightAt(std::sqrt(dx * dx + dy * dy));
    };
    constexpr double kGolden = 0.6180339887498949;
    double lo = r.from;
    double hi = r.to;
    double left = hi - kGolden * (hi - lo);
    double right = lo + kGolden * (hi - lo);
    double fLeft = heightAt(left);
    double fRight = heightAt(right);
    for (int i = 0; i < 48 && hi - lo > 1e-12; ++i) {
        if (fLeft <= fRight) {
            hi = right;
            right = left;
            fRight = fLeft;
            left = hi - kGolden * (hi - lo);
            fLeft = heightAt(left);
        } else {
            lo = left;
            left = right;
            fLeft = fRight;
            right = lo + kGolden * (hi - lo);
            fRight = heightAt(right);
        }
    }
    return std::min({fLeft, fRight, heightAt(r.from), heightAt(r.to)});
}

} // namespace ruvize
