#include "interpreter/arc_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ruvize {

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}

ArcCentreResult arcCentreFromRadius(Plane plane, int code, const Point3 &start, const Point3 &end,
                                    double radius, Point3 &centre)
{
    const PlaneAxes axes = axesOf(plane);
    // Halved before adding and squared through hypot, so that coordinates and radii up to the
    // range of a double give a finite centre.
    const double ma = start[axes.first] / 2.0 + end[axes.first] / 2.0;
    const double mb = start[axes.second] / 2.0 + end[axes.second] / 2.0;
    const double da = ma - end[axes.first];
    const double db = mb - end[axes.second];
    const double d = std::hypot(da, db);
    if (d < 0.001)
        return ArcCentreResult::PointsTooClose;
    if (std::fabs(radius) < d)
        return ArcCentreResult::RadiusTooSmall;
    double s = code == 3 ? 1.0 : -1.0;
    if (radius < 0.0)
        s = -s;
    const double h = arcCentreDistance(d, radius);
    centre = start;
    if (plane == Plane::XZ) {
        centre[axes.first] = ma - s * (db / d) * h;
        centre[axes.second] = mb + s * (da / d) * h;
    } else {
        centre[axes.first] = ma + s * (db / d) * h;
        centre[axes.second] = mb - s * (da / d) * h;
    }
    return ArcCentreResult::Ok;
}

double arcCentreDistance(double halfChord, double radius)
{
    const double r = std::fabs(radius);
    const double q = halfChord / r;
    return r * std::sqrt((1.0 - q) * (1.0 + q));
}

bool isFlatRadiusArc(double halfChord, double radius)
{
    if (!(radius > 0.0) || halfChord > radius)
        return false;
    const double sagitta =
        halfChord * (halfChord / (radius + arcCentreDistance(halfChord, radius)));
    return sagitta < kFlatArcSagitta;
}

void keepRadiusArcSide(Plane plane, int code, double radius, ArcAngles &angles)
{
    const double direction = (code == 3) != (plane == Plane::XZ) ? 1.0 : -1.0;
    // The sweep in the arc's own direction, within one turn: the direction rule may have added
    // a turn for an end that rounding put a hair behind the start.
    double sweep = std::fmod(direction * (angles.end - angles.start), kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    if (radius > 0.0 ? sweep > std::numbers::pi : sweep < std::numbers::pi)
        sweep = kTwoPi - sweep;
    angles.end = angles.start + direction * sweep;
}

Point3 CircularMove::at(double angle) const
{
    const PlaneAxes axes = axesOf(plane);
    Point3 point = centre;
    point[axes.first] = centre[axes.first] + radius * std::cos(angle);
    point[axes.second] = centre[axes.second] + radius * std::sin(angle);
    if (helical()) {
        // lerp gives the end exactly at the last angle, so the helix ends on its target.
        const double sweep = endAngle - startAngle;
        const double swept = sweep != 0.0 ? (angle - startAngle) / sweep : 1.0;
        point[axes.normal] = std::lerp(centre[axes.normal], endNormal, swept);
    }
    return point;
}

double vectorAngle(double a, double b)
{
    // atan2 keeps full precision at every angle; an arccosine of a / length loses half the
    // digits near 0 and pi, which at a large radius puts the end point millimetres off.
    const double angle = std::atan2(b, a);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

bool arcAngles(Plane plane, int code, const Point3 &start, const Point3 &end, const Point3 &centre,
               ArcAngles &angles)
{
    const PlaneAxes axes = axesOf(plane);
    const double sa = start[axes.first] - centre[axes.first];
    const double sb = start[axes.second] - centre[axes.second];
    const double ea = end[axes.first] - centre[axes.first];
    const double eb = end[axes.second] - centre[axes.second];
    const double rs = std::hypot(sa, sb);
    const double re = std::hypot(ea, eb);
    if (rs < 0.01 || re < 0.01 || std::fabs(re - rs) > kLargestRadiusMismatch)
        return false;
    const double a0 = vectorAngle(sa, sb);
    // Seen from the positive Y side the senses of G02 and G03 are swapped in the XZ plane.
    const double direction = (code == 3) != (plane == Plane::XZ) ? 1.0 : -1.0;
    // The sweep in the arc's direction, taken from the difference of the angles rather than
    // from the angles themselves: an end that rounding puts a hair either side of the start
    // angle's 0 / 2pi seam is the same full circle as one exactly on it.
    double sweep = std::fmod(direction * (vectorAngle(ea, eb) - a0), kTwoPi);
    if (sweep < 0.0)
        sweep += kTwoPi;
    // In the XY plane an end up to 0.001 radian ahead closes the circle; in the others only an
    // end on the start itself does (there a short arc of a huge radius stays that arc).
    const bool closes = plane == Plane::XY ? sweep < kFullCircleTolerance
                                           : std::hypot(ea - sa, eb - sb) < kCoincidentEnds;
    if (closes && sweep < std::numbers::pi)
        sweep += kTwoPi;
    const double a1 = a0 + direction * sweep;
    angles.start = a0;
    angles.end = a1;
    angles.radius = rs;
    return true;
}

long polylineSegments(const CircularMove &move)
{
    const double sweep = std::fabs(move.endAngle - move.startAngle);
    return static_cast<long>(sweep / kTwoPi * 50.0);
}

} // namespace ruvize
