#pragma once

#include "nc/vocabulary.h"

namespace ruvize {

// Told of every executor operation that passed its checks, in order (for the toolpath export
// of the `moves` verb). Positions are program coordinates, feeds millimetres per minute.
class MotionObserver {
public:
    virtual ~MotionObserver() = default;
    virtual void positionSet(const Point3 &position) = 0;
    virtual void rapidMoved(const Point3 &end) = 0;
    virtual void fedTo(const Point3 &end, double feed) = 0;
    // Angles in radians in the plane; the normal coordinate of the centre is the arc's.
    virtual void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                          double radius, double feed) = 0;
    // An arc that also moves the normal coordinate: from the centre's (where it starts) to
    // endNormal, in step with the angle swept; the feed applies along the helix.
    virtual void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                            double radius, double endNormal, double feed) = 0;
    virtual void dwelled(double seconds) = 0;
    virtual void toolChanged(int tool) = 0;
    virtual void spindleSwitched(int direction, int rpm) = 0;
    virtual void coolantSwitched(bool on) = 0;
};

} // namespace ruvize
