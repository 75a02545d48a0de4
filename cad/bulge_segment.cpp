#include "cad/bulge_segment.h"

#include "cad/cad_arc.h"
#include "cad/cad_line.h"

#include <cmath>
#include <numbers>

namespace ruvize {

std::unique_ptr<CadEntity> bulgeSegment(Point3 a, Point3 b, double bulge)
{
    if (a == b)
        return nullptr;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    // Below this a bulge is a rounding remainder of a straight segment, and the centre of so
    // flat an arc would lie too far away to compute.
    constexpr double kStraight = 1e-9;
    if (std::abs(bulge) < kStraight || chord == 0.0)
        return std::make_unique<CadLine>(a, b);

    const double turn = 4.0 * std::atan(std::abs(bulge));
    // The centre lies on the chord's perpendicular bisector, to the left of the direction of
    // travel for a counter-clockwise segment: half the chord over tan(turn / 2) from its middle.
    const double offset = 0.5 * chord * (1.0 - bulge * bulge) / (2.0 * bulge);
    const double cx = 0.5 * (a.x + b.x) - dy / chord * offset;
    const double cy = 0.5 * (a.y + b.y) + dx / chord * offset;
    const double radius = 0.5 * chord / std::sin(0.5 * turn);
    // The arc runs counter-clockwise; a clockwise segment is the same arc taken from b.
    const Point3 &from = bulge > 0.0 ? a : b;
    double start = std::atan2(from.y - cy, from.x - cx);
    if (start < 0.0)
        start += 2.0 * std::numbers::pi;
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius))
        return std::make_unique<CadLine>(a, b);
    return std::make_unique<CadArc>(Point3{cx, cy, a.z}, std::abs(radius), start, start + turn);
}

} // namespace ruvize
