/*
 * Turns motion calls into a dense list of points that a test can measure. Straight moves start
 * from the position the previous call left behind, whereas arcs take their start from the centre,
 * radius and start angle. Setting the position moves that starting place without adding a point.
 */
#pragma once

#include "interpreter/motion_sink.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ruvize::testing {

// Every point the tool passes, about 0.05 mm apart, from the executor's operations.
class PathSampler final : public MotionSink {
public:
    void positionSet(const Point3 &position) override { at_ = position; }
    void rapidMoved(const Point3 &end) override { straight(end); }
    void fedTo(const Point3 &end, double) override { straight(end); }
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override
    {
        // A flat arc is a helix whose end height equals the centre's height.
        helixMoved(plane, centre, startAngle, endAngle, radius, centre.z, feed);
    }
    // XY arcs only, as cutter compensation sends them.
    void helixMoved(Plane, const Point3 &centre, double startAngle, double endAngle, double radius,
                    double endZ, double) override
    {
        // A quarter circle of radius 10 is about 15.7 long and gives 314 steps. At least one step
        // is taken, so points is not empty when its last element is read below.
        const int n =
            std::max(1, static_cast<int>(std::fabs(endAngle - startAngle) * radius / 0.05));
        // Counting from 1 leaves out the start point; the last step has t = 1 and lands on the end
        // angle.
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            const double a = startAngle + (endAngle - startAngle) * t;
            points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                              centre.z + (endZ - centre.z) * t});
        }
        at_ = points.back();
    }
    void dwelled(double) override {}
    void toolChanged(const ToolSelection &) override {}
    void spindleSwitched(int, int) override {}
    void coolantSwitched(bool) override {}

    std::vector<Point3> points;

private:
    void straight(const Point3 &end)
    {
        const double length = std::hypot(end.x - at_.x, end.y - at_.y, end.z - at_.z);
        // A move of zero length still adds one point, the position itself.
        const int n = std::max(1, static_cast<int>(length / 0.05));
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n;
            points.push_back({at_.x + (end.x - at_.x) * t, at_.y + (end.y - at_.y) * t,
                              at_.z + (end.z - at_.z) * t});
        }
        at_ = end;
    }
    Point3 at_;
};

} // namespace ruvize::testing
