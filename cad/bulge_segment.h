#pragma once

#include "cad/cad_entity.h"

#include <memory>

namespace ruvize {

// One segment of a polyline from a to b. The bulge is the tangent of a quarter of the angle
// the segment turns through, positive when it runs counter-clockwise: 0 gives a straight line,
// 1 a half circle. An arc lies in the plane of a (b's z is not used). None when a and b
// coincide.
std::unique_ptr<CadEntity> bulgeSegment(Point3 a, Point3 b, double bulge);

} // namespace ruvize
