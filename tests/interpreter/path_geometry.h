/*
 * Turns recorded calls back into geometry, so that tests can check the path a tool takes and not
 * just the numbers it was sent. sweepOf resolves the two radius vectors of an arc into start and
 * end angles, and samplePath uses it while walking the calls in order, carrying the current
 * position from one to the next.
 */
#pragma once

#include "interpreter/tool_path.h"
#include "tests/interpreter/recording_sink.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace ruvize::testing {

// The angles an executor gives an arc from its two radius vectors: counter-clockwise arcs
// end in [a0 + 0.001, a0 + 0.001 + 2π), clockwise ones in (a0 - 0.001 - 2π, a0 - 0.001].
inline double angleOf(PlaneVector v)
{
    const double a = std::atan2(v.y, v.x);
    return a < 0.0 ? a + 2.0 * std::numbers::pi : a;
}

// The angles are not wrapped: to is above from for counter-clockwise arcs and below it for
// clockwise ones, so their difference is the signed sweep.
struct ArcSweep {
    double from = 0.0;
    double to = 0.0;
    double radius = 0.0;
};

inline ArcSweep sweepOf(const PathCall &arc)
{
    constexpr double turn = 2.0 * std::numbers::pi;
    const double a0 = angleOf(arc.start);
    double a1 = angleOf(arc.end);
    if (arc.direction == counterClockwise) {
        // Going below the start first and then up gives the smallest end past it. Equal angles
        // become a full turn: 0 drops to -2π, then rises to 2π.
        while (a1 > a0 - 0.001)
            a1 -= turn;
        while (a1 < a0 + 0.001)
            a1 += turn;
    } else {
        while (a1 < a0 + 0.001)
            a1 += turn;
        while (a1 > a0 - 0.001)
            a1 -= turn;
    }
    return {a0, a1, (arc.start.length() + arc.end.length()) / 2.0};
}

// Points along the whole recorded tool path, starting at `from`, about `step` mm apart.
inline std::vector<PlaneVector> samplePath(PlaneVector from, const std::vector<PathCall> &calls,
                                           double step)
{
    std::vector<PlaneVector> points{from};
    PlaneVector at = from;
    for (const PathCall &call : calls) {
        if (call.kind == PathCall::Kind::Rapid || call.kind == PathCall::Kind::Feed) {
            const PlaneVector to = planeOf(call.point);
            // At least one step, so the end point is included even when the move is shorter than
            // step.
            const int n = std::max(1, static_cast<int>((to - at).length() / step));
            for (int i = 1; i <= n; ++i)
                points.push_back(at + (to - at) * (static_cast<double>(i) / n));
            at = to;
        } else if (call.kind == PathCall::Kind::Arc) {
            const ArcSweep sweep = sweepOf(call);
            const PlaneVector c = planeOf(call.point);
            // The executor reaches the arc from wherever the tool is.
            const PlaneVector arcStart =
                c + PlaneVector{std::cos(sweep.from), std::sin(sweep.from)} * sweep.radius;
            // No minimum here: a gap shorter than step adds no points.
            const int lead = static_cast<int>((arcStart - at).length() / step);
            for (int i = 1; i <= lead; ++i)
                points.push_back(at + (arcStart - at) * (static_cast<double>(i) / lead));
            const int n = std::max(
                1, static_cast<int>(std::abs(sweep.to - sweep.from) * sweep.radius / step));
            for (int i = 1; i <= n; ++i) {
                const double a = sweep.from + (sweep.to - sweep.from) * i / n;
                points.push_back(c + PlaneVector{std::cos(a), std::sin(a)} * sweep.radius);
            }
            at = c + PlaneVector{std::cos(sweep.to), std::sin(sweep.to)} * sweep.radius;
        }
    }
    return points;
}

} // namespace ruvize::testing
