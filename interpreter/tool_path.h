#pragma once

#include "nc/vocabulary.h"

#include <cmath>

namespace ruvize {

// A point of the tool path in program coordinates (millimetres).
using PathPoint = Point3;

// A vector in the XY plane, used for radius vectors and directions.
struct PlaneVector {
    double x = 0.0;
    double y = 0.0;

    PlaneVector operator+(PlaneVector o) const { return {x + o.x, y + o.y}; }
    PlaneVector operator-(PlaneVector o) const { return {x - o.x, y - o.y}; }
    PlaneVector operator*(double f) const { return {x * f, y * f}; }
    double dot(PlaneVector o) const { return x * o.x + y * o.y; }
    double cross(PlaneVector o) const { return x * o.y - y * o.x; }
    double length() const { return std::hypot(x, y); }
};

inline PlaneVector planeOf(const PathPoint &p)
{
    return {p.x, p.y};
}
inline PathPoint withZ(PlaneVector v, double z)
{
    return {v.x, v.y, z};
}

// Whether a loop that adds `step` to coordinates of about `magnitude` really advances. Below a
// billionth of the coordinates most of the step's digits are lost in rounding (at 1e17 a step
// of 1 is lost entirely and the loop would never reach its end), so cycles refuse such steps.
inline bool stepResolves(double step, double magnitude)
{
    return std::fabs(step) >= std::fabs(magnitude) * 1e-9;
}

// The message of a cycle refused for such a step.
inline constexpr const char *cycleStepMessage = "ERROR : Cycle step too small for its coordinates";

// Arc directions as the executor takes them.
inline constexpr int clockwise = 2;
inline constexpr int counterClockwise = 3;

// Where cycles and cutter compensation send their moves: the motion executor in a run, a
// recorder in tests. Generators stop early once `stopped` reports a pending fault, so a cycle
// that runs into a soft limit does not keep producing moves nobody carries out.
class ToolPathSink {
public:
    virtual ~ToolPathSink() = default;
    virtual void rapidTo(const PathPoint &end) = 0;
    virtual void feedTo(const PathPoint &end) = 0;
    virtual void setFeed(double feed) = 0;
    // An XY arc round the centre given by its radius vectors; Z goes from the centre's to endZ
    // in step with the angle (a helix where they differ).
    virtual void arcByVectors(int direction, const PathPoint &centre, PlaneVector start,
                              PlaneVector end, double endZ) = 0;
    virtual void dwell(double seconds) = 0;
    virtual void spindleOff() = 0;
    virtual void spindleReverse() = 0;
    virtual bool stopped() const = 0;
};

} // namespace ruvize
