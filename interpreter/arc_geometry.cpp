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
    const double ma = (start[axes.first] + end[axes.first]) / 2.0;
    const double mb = (start[axes.second] + end[axes.second]) / 2.0;
    const double da = ma - end[axes.first];
    const double db = mb - end[axes.second];
    const double d = std::sqrt(da * da + db * db);
    if (d < 0.001)
        return ArcCentreResult::PointsTooClose;
    if (std::fabs(radius) < d)
        return ArcCentreResult::RadiusTooSmall;
    double s = code == 3 ? 1.0 : -1.0;
    if (radius < 0.0)
        s = -s;
    const double h = std::sqrt(radius * radius - d * d);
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

double vectorAngle(double a, double b, double length)
{
    // Rounding may put the cosine a hair outside [-1, 1], where arccos has no value.
    const double angle = std::acos(std::clamp(a / length, -1.0, 1.0));
    return b < 0.0 ? kTwoPi - angle : angle;
}

bool arcAngles(Plane plane, int code, const Point3 &start, const Point3 &end, const Point3 &centre,
               ArcAngles &angles)
{
    const PlaneAxes axes = axesOf(plane);
    const double sa = start[axes.first] - centre[axes.first];
    const double sb = start[axes.second] - centre[axes.second];
    const double ea = end[axes.first] - centre[axes.first];
    const double eb = end[axes.second] - centre[axes.second];
    const double rs = std::sqrt(sa * sa + sb * sb);
    const double re = std::sqrt(ea * ea + eb * eb);
    if (rs < 0.01 || re < 0.01 || std::fabs(re - rs) > 0.05)
        return false;
    const double a0 = vectorAngle(sa, sb, rs);
    double a1 = vectorAngle(ea, eb, re);
    switch (plane) {
    case Plane::XY:
        if (code == 3 && a0 + 0.001 > a1)
            a1 += kTwoPi;
        else if (code == 2 && a0 - 0.001 < a1)
            a1 -= kTwoPi;
        break;
    case Plane::YZ:
        if (code == 3 && a1 < a0)
            a1 += kTwoPi;
        else if (code == 2 && a1 > a0)
            a1 -= kTwoPi;
        break;
    case Plane::XZ:
        // Seen from the positive Y side the senses of G02 and G03 are swapped.
        if (code == 2 && a1 < a0)
            a1 += kTwoPi;
        else if (code == 3 && a1 > a0)
            a1 -= kTwoPi;
        break;
    }
    angles.start = a0;
    angles.end = a1;
    angles.radius = rs;
    return true;
}

} // namespace ruvize
