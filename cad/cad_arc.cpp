#include "cad/cad_arc.h"

#include "cad/cad_record.h"

#include <cmath>
#include <numbers>

namespace ruvize {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// The direction of (dx, dy) in [0, 2 pi), counter-clockwise from +X.
double angleOf(double dx, double dy)
{
    double r = std::sqrt(dx * dx + dy * dy);
    double a = std::acos(dx / r);
    return dy >= 0.0 ? a : kTwoPi - a;
}

// Brings an angle into [start, start + 2 pi). Stepping by whole turns is exact for the angles
// the drawing tools make; far from zero a remainder is used so that a start angle read from a
// file as a huge number cannot make the stepping run forever.
double intoTurnFrom(double angle, double start)
{
    if (std::fabs(start - angle) > 64.0 * kTwoPi) {
        double offset = std::fmod(angle - start, kTwoPi);
        if (offset < 0.0)
            offset += kTwoPi;
        return start + offset;
    }
    while (angle > start)
        angle -= kTwoPi;
    while (angle < start)
        angle += kTwoPi;
    return angle;
}

} // namespace

bool CadArc::write(FileSink &out) const
{
    const double values[] = {cx, cy, cz, radius, startAngle, endAngle};
    return writeEntityRecord(out, 'A', values, 6);
}

EntityPick CadArc::pickDistance(double px, double py, double, double tolerance) const
{
    double d = std::fabs(std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - radius);
    if (4.0 * tolerance < d)
        return {};
    if (!std::isfinite(startAngle) || !std::isfinite(endAngle))
        return {};
    double alpha = intoTurnFrom(angleOf(px - cx, py - cy), startAngle);
    if (alpha > endAngle + 0.001)
        return {};
    Point3 start = endPoint(1);
    Point3 end = endPoint(2);
    double toStart = (px - start.x) * (px - start.x) + (py - start.y) * (py - start.y);
    double toEnd = (px - end.x) * (px - end.x) + (py - end.y) * (py - end.y);
    return {d, toEnd >= toStart ? 1 : 2};
}

Point3 CadArc::endPoint(int which) const
{
    if (which == 1)
        return {cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle), cz};
    if (which == 2)
        return {cx + radius * std::cos(endAngle), cy + radius * std::sin(endAngle), cz};
    return {cx, cy, cz};
}

void CadArc::getCoordinates(double *values) const
{
    values[0] = cx;
    values[1] = cy;
    values[2] = cz;
    values[3] = radius;
    values[4] = startAngle;
    values[5] = endAngle;
}

void CadArc::setCoordinates(const double *values)
{
    cx = values[0];
    cy = values[1];
    cz = values[2];
    radius = values[3];
    startAngle = values[4];
    endAngle = values[5];
}

} // namespace ruvize
