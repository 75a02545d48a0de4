#include "ui/canvas/simulation_animator.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/arc_turn.h"
#include "platform/clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace ruvize {
namespace {

// The most chords of one arc's polyline.
constexpr double kMostChords = 1e6;

int pixelSpan(ViewPixel a, ViewPixel b)
{
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.gaugeY - b.gaugeY)});
}

} // namespace

double clampedSimulationSpeed(double speed)
{
    // A damaged setting must not stall the animation (0 or less) or skip it wildly.
    if (!std::isfinite(speed))
        return kDefaultSimulationSpeed;
    return std::clamp(speed, 0.00001, kFullSimulationSpeed);
}

SimulationAnimator::SimulationAnimator(SimulationView &view, Clock &clock, double speed)
    : view_(view), clock_(clock), speed_(clampedSimulationSpeed(speed))
{
}

void SimulationAnimator::runStarted(const RunPlan &)
{
    view_.refresh();
    outlineShown_ = false;
    outlineOwed_ = false;
}

void SimulationAnimator::eraseOutline()
{
    if (outlineShown_)
        view_.drawToolMark(outlinePixel_);
    outlineShown_ = false;
    outlineOwed_ = false;
}

void SimulationAnimator::showOwedOutline()
{
    if (!outlineOwed_)
        return;
    assert(!outlineShown_);
    view_.drawToolMark(outlinePixel_);
    outlineShown_ = true;
    outlineOwed_ = false;
}

void SimulationAnimator::toolChanged(const ToolSelection &tool)
{
    eraseOutline();
    view_.buildToolOutline(tool.type, -tool.negatedDiameter);
}

bool SimulationAnimator::followStraight(const Point3 &from, const Point3 &to, bool rapid,
                                        MoveProgress &progress)
{
    return drawMove(from, to, view_.project(from.x, from.y, from.z),
                    view_.project(to.x, to.y, to.z), rapid ? kRapidPathColour : kFeedPathColour,
                    progress);
}

bool SimulationAnimator::drawMove(const Point3 &from, const Point3 &to, ViewPixel first,
                                  ViewPixel last, PathColour colour, MoveProgress &progress,
                                  bool showOutline)
{
    if (speed_ < kFullSimulationSpeed) {
        showOwedOutline(); // the speed was lowered within an arc
        if (!animate(from, to, progress))
            return false;
        if (first != last)
            view_.drawPath(first, last, colour);
        return true;
    }
    // At full speed nothing paces the tool: a move is over long before a screen could show
    // the outline anywhere between its ends. The outline leaves the start, the path is drawn
    // and the outline stands at the end: the picture of every step-by-step animation, drawn
    // once. Between the chords of an arc the outline would be drawn and at once erased again,
    // with nothing painted in between: the picture is the same without it.
    if (view_.stopRequested()) {
        showOwedOutline();
        return false;
    }
    if (first != last) {
        eraseOutline();
        view_.drawPath(first, last, colour);
        outlinePixel_ = last;
        outlineOwed_ = true;
    }
    if (showOutline)
        showOwedOutline();
    return true;
}

bool SimulationAnimator::animate(const Point3 &from, const Point3 &to, MoveProgress &progress)
{
    const ViewPixel first = view_.project(from.x, from.y, from.z);
    const ViewPixel last = view_.project(to.x, to.y, to.z);
    const int span = pixelSpan(first, last);
    if (span == 0)
        return true;
    const long steps = std::max(1L, static_cast<long>(span / speed_));
    for (long i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        const ViewPixel at =
            view_.project(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                          from.z + (to.z - from.z) * t);
        if (outlineShown_ && at == outlinePixel_) {
            // Below full speed the tool waits on the same pixel: that paces the animation. The
            // first step finds the outline where the last move left it; waiting there would
            // only slow a full-speed run by a millisecond per move.
            if (i > 0) {
                const std::int64_t begin = clock_.milliseconds();
                while (clock_.milliseconds() - begin < 1) {
                }
            }
        } else {
            if (outlineShown_)
                view_.drawToolMark(outlinePixel_);
            view_.drawToolMark(at);
            outlinePixel_ = at;
            outlineShown_ = true;
        }
        if (view_.stopRequested())
            return false;
        progress.stepped();
    }
    return true;
}

long SimulationAnimator::arcSegments(const CircularMove &move)
{
    long segments = polylineSegments(move);
    // An arc so large on the screen that a chord would stand more than half a pixel off it
    // gets as many more as it needs; a chord of angle a stands r (1 - cos(a / 2)) off.
    const Point3 &c = move.centre;
    const ExactPixel middle = view_.projectExact(c.x, c.y, c.z);
    const ExactPixel rim = view_.projectExact(c.x + std::fabs(move.radius), c.y, c.z);
    const double radiusPixels = std::hypot(rim.x - middle.x, rim.y - middle.y);
    if (radiusPixels > 0.5) {
        const double sweep = std::fabs(move.endAngle - move.startAngle);
        segments = std::max(
            segments,
            static_cast<long>(std::min(
                std::ceil(sweep / (2.0 * std::acos(1.0 - 0.5 / radiusPixels))), kMostChords)));
    }
    return segments;
}

bool SimulationAnimator::followArc(const Point3 &from, const CircularMove &move,
                                   MoveProgress &progress)
{
    const long segments = arcSegments(move);
    const Point3 &centre = move.centre;
    const double radius = move.radius;
    // In the XY plane the points are turned one from the next (ArcTurn): the polyline's pixels
    // are those of the exact points, found without a cosine and a sine each. A helix changes
    // its height, and so the gauge, at every point: its points are all computed.
    const bool turning = move.plane == Plane::XY && !move.helical() && segments > 0;
    ArcTurn turn(segments > 0 ? (move.endAngle - move.startAngle) / static_cast<double>(segments)
                              : 0.0);
    // Every view maps the plane of an XY arc onto the window linearly: a turned point's pixel
    // is the centre's plus the turn's parts of the two radii's projections, which stand within
    // rounding of the projection of the point itself, far inside the doubt that sends a point
    // near a pixel's edge to the exact computation.
    ExactPixel centrePixel;
    ExactPixel alongX;
    ExactPixel alongY;
    if (turning) {
        centrePixel = view_.projectExact(centre.x, centre.y, centre.z);
        const ExactPixel rimX = view_.projectExact(centre.x + radius, centre.y, centre.z);
        const ExactPixel rimY = view_.projectExact(centre.x, centre.y + radius, centre.z);
        alongX = {rimX.x - centrePixel.x, rimX.y - centrePixel.y};
        alongY = {rimY.x - centrePixel.x, rimY.y - centrePixel.y};
    }
    Point3 previous = from;
    ViewPixel previousPixel = view_.project(previous.x, previous.y, previous.z);
    for (long i = 1; i <= segments; ++i) {
        Point3 point;
        ViewPixel pixel;
        bool exact = !turning || (i - 1) % ArcTurn::kExactEvery == 0;
        if (!exact) {
            turn.turn();
            point = {centre.x + radius * turn.cos(), centre.y + radius * turn.sin(), centre.z};
            const ExactPixel at{centrePixel.x + turn.cos() * alongX.x + turn.sin() * alongY.x,
                                centrePixel.y + turn.cos() * alongX.y + turn.sin() * alongY.y};
            // Far off the window the view bounds the pixel; there the point is computed exactly.
            constexpr double kFarOff = 1.0e8;
            exact = nearPixelEdge(at.x) || nearPixelEdge(at.y) || !(std::fabs(at.x) < kFarOff) ||
                    !(std::fabs(at.y) < kFarOff);
            // The height, and so the gauge, is the same at every point of an XY arc.
            pixel = {static_cast<int>(at.x), static_cast<int>(at.y), previousPixel.gaugeY};
        }
        if (exact) {
            const double angle = polylineAngle(move, i, segments);
            if (turning)
                turn.setAngle(angle);
            point = move.at(angle);
            pixel = view_.project(point.x, point.y, point.z);
        }
        if (!drawMove(previous, point, previousPixel, pixel, kFeedPathColour, progress,
                      i == segments))
            return false;
        progress.passing(point);
        previous = point;
        previousPixel = pixel;
    }
    return true;
}

} // namespace ruvize
