#include "interpreter/motion_executor.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/arc_turn.h"
#include "interpreter/motion_observer.h"
#include "interpreter/run_displays.h"
#include "machine/machine.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <numbers>

namespace ruvize {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The largest distance between a machine chord and the true arc of a G18 or G19 arc.
constexpr double kChordTolerance = 0.01;
// The most chords of one G18 or G19 arc: an arc within the travel needs a few thousand.
constexpr double kMostChords = 1e6;
// The largest sweep of one arc, in turns.
constexpr double kMostTurns = 100.0;

constexpr const char *kNoG50 = "No previous G50 has been executed";
constexpr const char *kFeedTooSmall = "Feed rate too small or not set";
constexpr const char *kFeedTooLarge = "Feed rate too large";
constexpr const char *kStoppedByUser = "Program stopped by user";
constexpr const char *kNoNextTool = "Next tool index has not been defined";
constexpr const char *kNotAtStart = "Move does not start where the tool is";
// How far an arc's start may lie from the tool: an arc after an arc may start where the
// earlier one was programmed to end, which its accepted radius mismatch leaves up to that far
// from where it really ended (programs round I and J to a thousandth); and the rounding of
// the centre and angles, which grows with a huge radius.
constexpr double kStartTolerance = kLargestRadiusMismatch + 1e-9;
constexpr double kRelativeRounding = 1e-12;

bool allFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

int pixelSpan(ViewPixel a, ViewPixel b)
{
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.gaugeY - b.gaugeY)});
}

} // namespace

void MotionExecutor::setFeed(double feed)
{
    if (acceptable({feed}))
        feed_ = feed;
}

MotionExecutor::MotionExecutor(Machine &machine) : machine_ref_(machine) {}

MachineFault &MotionExecutor::fault()
{
    return machine_ref_.fault();
}
bool MotionExecutor::faultPending()
{
    return machine_ref_.fault().pending();
}

void MotionExecutor::prepare(bool machine, bool resetAndHome)
{
    feedMode_ = FeedMode::PerMinute;
    currentTool_ = 0;
    nextTool_ = 0;
    spindleSpeed_ = 0;
    spindleDirection_ = 0;
    coolantOn_ = false;
    feed_ = 0.0;
    positionSet_ = false;
    outlineShown_ = false;
    compensation_ = CompensationSide::None;
    compensationEntered_ = false;
    draw_ = true;
    minimumFeed_ = kMinimumFeedDefault;
    maximumFeed_ = kMaximumFeedDefault;
    softMinimum_ = {-kSimulationTravel, -kSimulationTravel, -kSimulationTravel};
    softMaximum_ = {0.0, 0.0, 0.0};
    // A machine run must not leave the travel the axes are set up for: beyond it lie the
    // limit switches and the hard stops.
    if (machine) {
        if (const std::optional<Point3> travel = machine_ref_.components().axes().travel())
            softMinimum_ = {-travel->x, -travel->y, -travel->z};
    }
    toolPosition_ = {};
    g50Position_ = {};
    currentDiameter_ = currentLength_ = 0.0;
    nextDiameter_ = nextLength_ = 0.0;
    fault().clear();
    machine_ = machine ? MachineUse::Move : MachineUse::Simulation;
    if (machine && resetAndHome) {
        MachineConfiguration &components = machine_ref_.components();
        components.interface().Reset();
        components.axes().Home();
    }
}

bool MotionExecutor::acceptable(std::initializer_list<double> values)
{
    if (allFinite(values))
        return true;
    // Comparisons with NaN are all false, so every later check would pass it on to the axes.
    if (!fault().pending())
        fault().set(kValueOutOfRange);
    return false;
}

double MotionExecutor::rapidRate()
{
    return machine_ref_.components().axes().rapidFeedRate;
}

double MotionExecutor::effectiveFeed() const
{
    return feedMode_ == FeedMode::PerRevolution ? spindleSpeed_ * feed_ : feed_;
}

Point3 MotionExecutor::machineCoordinates(const Point3 &point) const
{
    return {point.x - g50Position_.x, point.y - g50Position_.y,
            point.z - g50Position_.z - currentLength_};
}

bool MotionExecutor::checkStart(double feed)
{
    if (!positionSet_) {
        fault().set(kNoG50);
        return false;
    }
    if (!(feed >= minimumFeed_)) {
        fault().set(kFeedTooSmall);
        return false;
    }
    if (feed > maximumFeed_) {
        fault().set(kFeedTooLarge);
        return false;
    }
    return true;
}

bool MotionExecutor::boxWithinLimits(const Point3 &low, const Point3 &high) const
{
    // Machine coordinates only shift the program's, so the box's corners bound every point.
    const Point3 ml = machineCoordinates(low);
    const Point3 mh = machineCoordinates(high);
    return ml.x >= softMinimum_.x && ml.y >= softMinimum_.y && ml.z >= softMinimum_.z &&
           mh.x <= softMaximum_.x && mh.y <= softMaximum_.y && mh.z <= softMaximum_.z;
}

bool MotionExecutor::checkSoftLimits(const Point3 &point, bool straight)
{
    const Point3 m = machineCoordinates(point);
    const char *message = nullptr;
    // Written so that a coordinate that is not a number fails the first test instead of
    // passing them all.
    if (!(m.x >= softMinimum_.x))
        message = "Minimum X soft limit (X-) reached";
    else if (!(m.y >= softMinimum_.y))
        message = "Minimum Y soft limit (Y-) reached";
    else if (!(m.z >= softMinimum_.z))
        message =
            straight ? " Minimum Z soft limit (Z-) reached" : "Minimum Z soft limit (Z-) reached";
    else if (m.x > softMaximum_.x)
        message = "Maximum X soft limit (X+) reached";
    else if (m.y > softMaximum_.y)
        message = "Maximum Y soft limit (Y+) reached";
    else if (m.z > softMaximum_.z)
        message = "Maximum Z soft limit (Z+) reached";
    if (!message)
        return true;
    fault().set(message);
    return false;
}

bool MotionExecutor::checkStop()
{
    if (view_ && view_->stopRequested()) {
        fault().set(kStoppedByUser);
        return true;
    }
    return false;
}

void MotionExecutor::showPosition(const Point3 &point)
{
    if (!status_)
        return;
    const double scale = displayInches_ ? kInchesPerMillimetre : 1.0;
    status_->showX(point.x * scale);
    status_->showY(point.y * scale);
    status_->showZ(point.z * scale);
}

void MotionExecutor::eraseOutline()
{
    if (outlineShown_ && view_)
        view_->drawToolMark(outlinePixel_);
    outlineShown_ = false;
}

bool MotionExecutor::drawMove(const Point3 &from, const Point3 &to, PathColour colour)
{
    return drawMove(from, to, view_->project(from.x, from.y, from.z),
                    view_->project(to.x, to.y, to.z), colour);
}

bool MotionExecutor::drawMove(const Point3 &from, const Point3 &to, ViewPixel first, ViewPixel last,
                              PathColour colour)
{
    if (machine_ref_.simulationSpeed() < kFullSimulationSpeed) {
        if (!animate(from, to))
            return false;
        if (first != last)
            view_->drawPath(first, last, colour);
        return true;
    }
    // At full speed nothing paces the tool: a move is over long before a screen could show
    // the outline anywhere between its ends. The outline leaves the start, the path is drawn
    // and the outline stands at the end: the picture of every step-by-step animation, drawn
    // once.
    if (checkStop())
        return false;
    if (first != last) {
        eraseOutline();
        view_->drawPath(first, last, colour);
        view_->drawToolMark(last);
        outlinePixel_ = last;
        outlineShown_ = true;
    }
    return true;
}

bool MotionExecutor::animate(const Point3 &from, const Point3 &to)
{
    const ViewPixel first = view_->project(from.x, from.y, from.z);
    const ViewPixel last = view_->project(to.x, to.y, to.z);
    const int span = pixelSpan(first, last);
    if (span == 0)
        return true;
    const double speed = machine_ref_.simulationSpeed();
    const long steps = std::max(1L, static_cast<long>(span / speed));
    Clock &clock = machine_ref_.clock();
    for (long i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(steps);
        const ViewPixel at =
            view_->project(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                           from.z + (to.z - from.z) * t);
        if (outlineShown_ && at == outlinePixel_) {
            // Below full speed the tool waits on the same pixel: that paces the animation. The
            // first step finds the outline where the last move left it; waiting there would
            // only slow a full-speed run by a millisecond per move.
            if (i > 0) {
                const std::int64_t begin = clock.milliseconds();
                while (clock.milliseconds() - begin < 1) {
                }
            }
        } else {
            if (outlineShown_)
                view_->drawToolMark(outlinePixel_);
            view_->drawToolMark(at);
            outlinePixel_ = at;
            outlineShown_ = true;
        }
        if (checkStop())
            return false;
        if (machine_ != MachineUse::Simulation)
            machine_ref_.components().interface().Poll();
    }
    return true;
}

void MotionExecutor::straightMove(const Point3 &end, double feed, bool rapidMove)
{
    if (fault().pending())
        return;
    if (!checkStart(feed))
        return;
    if (!checkSoftLimits(toolPosition_, true) || !checkSoftLimits(end, true))
        return;
    const bool rapid = feed >= rapidRate();
    if (draw_ && view_ && !drawMove(toolPosition_, end, rapid ? kRapidPathColour : kFeedPathColour))
        return;
    if (checkStop())
        return;
    toolPosition_ = end;
    showPosition(end);
    if (observer_) {
        if (rapidMove)
            observer_->rapidMoved(end);
        else
            observer_->fedTo(end, feed);
    }
    if (machine_ == MachineUse::Move) {
        const Point3 m = machineCoordinates(end);
        machine_ref_.components().axes().MoveTo(m.x, m.y, m.z, feed);
    }
}

void MotionExecutor::rapidTo(double x, double y, double z)
{
    if (!acceptable({x, y, z}))
        return;
    straightMove({x, y, z}, rapidRate(), true);
}

void MotionExecutor::feedTo(double x, double y, double z)
{
    if (!acceptable({x, y, z}))
        return;
    straightMove({x, y, z}, effectiveFeed(), false);
}

void MotionExecutor::rapidRelative(double x, double y, double z)
{
    if (!acceptable({x, y, z, g50Position_.x + x, g50Position_.y + y, g50Position_.z + z}))
        return;
    straightMove({g50Position_.x + x, g50Position_.y + y, g50Position_.z + z}, rapidRate(), true);
}

bool MotionExecutor::arcWithinLimits(const CircularMove &move)
{
    // Every point of the move lies within its circle's box, between the centre's height and
    // the end's along the normal: a box inside the limits (most arcs of a program) needs no
    // point computed. A box beyond them says nothing yet: the points below name the limit.
    const PlaneAxes axes = axesOf(move.plane);
    const double reach = std::fabs(move.radius);
    Point3 low = move.centre;
    Point3 high = move.centre;
    low[axes.first] -= reach;
    low[axes.second] -= reach;
    high[axes.first] += reach;
    high[axes.second] += reach;
    low[axes.normal] = std::min(move.centre[axes.normal], move.endNormal);
    high[axes.normal] = std::max(move.centre[axes.normal], move.endNormal);
    if (boxWithinLimits(low, high))
        return true;
    // An arc reaches farthest along an axis of its plane at its ends or where its tangent is
    // square to that axis: at the quarter turns of its angle; a helix reaches farthest along
    // the normal at its ends. Those points, in the order the move passes them, and its end
    // are all it takes to find the first limit it would cross; points sampled along it would
    // miss the peak of a flat arc between them.
    constexpr double quarterTurn = kTwoPi / 4.0;
    const double direction = move.endAngle >= move.startAngle ? 1.0 : -1.0;
    double quarter = direction > 0.0 ? std::floor(move.startAngle / quarterTurn) + 1.0
                                     : std::ceil(move.startAngle / quarterTurn) - 1.0;
    for (;; quarter += direction) {
        const double angle = quarter * quarterTurn;
        if (!(direction * (move.endAngle - angle) > 0.0))
            break;
        if (!checkSoftLimits(move.at(angle), false))
            return false;
    }
    return checkSoftLimits(move.at(move.endAngle), false);
}

void MotionExecutor::arcTo(double cx, double cy, double cz, double startAngle, double endAngle,
                           double radius, Plane plane)
{
    const Point3 centre{cx, cy, cz};
    helixTo(cx, cy, cz, startAngle, endAngle, radius, centre[axesOf(plane).normal], plane);
}

void MotionExecutor::helixTo(double cx, double cy, double cz, double startAngle, double endAngle,
                             double radius, double endNormal, Plane plane)
{
    if (fault().pending() || !acceptable({cx, cy, cz, startAngle, endAngle, radius, endNormal}))
        return;
    // The interpreter sends at most a little over one turn; more would only be a runaway
    // count of checks and segments.
    if (!(std::fabs(endAngle - startAngle) <= kMostTurns * kTwoPi)) {
        fault().set(kValueOutOfRange);
        return;
    }
    const double feed = effectiveFeed();
    if (!checkStart(feed))
        return;
    const CircularMove move{plane, {cx, cy, cz}, startAngle, endAngle, radius, endNormal};
    // The machine's arc move starts from its centre and angles, not from where the axes are:
    // an arc that does not begin at the tool would jump there at the servo's full strength.
    const Point3 start = move.at(startAngle);
    const double tolerance = std::max(kStartTolerance, std::fabs(radius) * kRelativeRounding);
    if (!(std::hypot(start.x - toolPosition_.x, start.y - toolPosition_.y,
                     start.z - toolPosition_.z) <= tolerance)) {
        fault().set(kNotAtStart);
        return;
    }
    if (!arcWithinLimits(move))
        return;
    const double sweep = std::fabs(endAngle - startAngle);
    long segments = static_cast<long>(sweep / kTwoPi * 50.0);
    if (draw_ && view_) {
        // An arc so large on the screen that a chord would stand more than half a pixel off it
        // gets as many more as it needs; a chord of angle a stands r (1 - cos(a / 2)) off.
        const ExactPixel middle = view_->projectExact(cx, cy, cz);
        const ExactPixel rim = view_->projectExact(cx + std::fabs(radius), cy, cz);
        const double radiusPixels = std::hypot(rim.x - middle.x, rim.y - middle.y);
        if (radiusPixels > 0.5)
            segments = std::max(
                segments,
                static_cast<long>(std::min(
                    std::ceil(sweep / (2.0 * std::acos(1.0 - 0.5 / radiusPixels))), kMostChords)));
    }
    if ((draw_ && view_) || status_) {
        if (!followArc(move, segments))
            return;
    }
    if (checkStop())
        return;
    toolPosition_ = move.at(endAngle);
    showPosition(toolPosition_);
    if (observer_) {
        if (move.helical())
            observer_->helixMoved(plane, move.centre, startAngle, endAngle, radius, endNormal,
                                  feed);
        else
            observer_->arcMoved(plane, move.centre, startAngle, endAngle, radius, feed);
    }
    if (machine_ == MachineUse::Move)
        sendArcToMachine(move, feed);
}

bool MotionExecutor::followArc(const CircularMove &move, long segments)
{
    const Point3 &centre = move.centre;
    const double startAngle = move.startAngle;
    const double endAngle = move.endAngle;
    const double radius = move.radius;
    const bool drawing = draw_ && view_;
    const auto angleOf = [&](long i) {
        return startAngle + static_cast<double>(i) * (endAngle - startAngle) / segments;
    };
    // In the XY plane the points are turned one from the next (ArcTurn): the polyline's pixels
    // are those of the exact points, found without a cosine and a sine each. A helix changes
    // its height, and so the gauge, at every point: its points are all computed.
    const bool turning = drawing && move.plane == Plane::XY && !move.helical() && segments > 0;
    ArcTurn turn(segments > 0 ? (endAngle - startAngle) / segments : 0.0);
    Point3 previous = toolPosition_;
    ViewPixel previousPixel;
    if (drawing)
        previousPixel = view_->project(previous.x, previous.y, previous.z);
    for (long i = 1; i <= segments; ++i) {
        Point3 point;
        ViewPixel pixel;
        bool exact = !turning || (i - 1) % ArcTurn::kExactEvery == 0;
        if (!exact) {
            turn.turn();
            point = {centre.x + radius * turn.cos(), centre.y + radius * turn.sin(), centre.z};
            const ExactPixel at = view_->projectExact(point.x, point.y, point.z);
            // Far off the window the view bounds the pixel; there the point is computed exactly.
            constexpr double kFarOff = 1.0e8;
            exact = nearPixelEdge(at.x) || nearPixelEdge(at.y) || !(std::fabs(at.x) < kFarOff) ||
                    !(std::fabs(at.y) < kFarOff);
            // The height, and so the gauge, is the same at every point of an XY arc.
            pixel = {static_cast<int>(at.x), static_cast<int>(at.y), previousPixel.gaugeY};
        }
        if (exact) {
            if (turning)
                turn.setAngle(angleOf(i));
            point = move.at(angleOf(i));
            if (drawing)
                pixel = view_->project(point.x, point.y, point.z);
        }
        if (drawing && !drawMove(previous, point, previousPixel, pixel, kFeedPathColour))
            return false;
        showPosition(point);
        previous = point;
        previousPixel = pixel;
    }
    return true;
}

void MotionExecutor::sendArcToMachine(const CircularMove &move, double feed)
{
    AxesComponent &axes = machine_ref_.components().axes();
    if (move.plane == Plane::XY) {
        const Point3 c = machineCoordinates(move.centre);
        const double endZ = machineCoordinates(move.at(move.endAngle)).z;
        axes.MoveArc(c.x, c.y, c.z, move.startAngle, move.endAngle, move.radius, feed, endZ);
        return;
    }
    // The axes interpolate arcs in XY only: other planes go as chords within the tolerance
    // (a helix's rise is linear in the angle, so its chords deviate in the plane alone).
    const double sweep = std::fabs(move.endAngle - move.startAngle);
    const double r = std::fabs(move.radius);
    long chords = 1;
    if (r > kChordTolerance) {
        // 1 - cos(step / 2) = tolerance / r, written with the sine so that a large radius
        // keeps its digits (the cosine form rounds to a step of 0).
        const double maxStep = 4.0 * std::asin(std::sqrt(kChordTolerance / (2.0 * r)));
        chords = static_cast<long>(std::clamp(std::ceil(sweep / maxStep), 1.0, kMostChords));
    }
    for (long i = 1; i <= chords && !fault().pending(); ++i) {
        const double angle =
            move.startAngle + static_cast<double>(i) * (move.endAngle - move.startAngle) / chords;
        const Point3 m = machineCoordinates(move.at(angle));
        if (axes.MoveTo(m.x, m.y, m.z, feed) != 0)
            break;
    }
}

void MotionExecutor::arcByVectors(int direction, double cx, double cy, double cz, double startX,
                                  double startY, double endX, double endY)
{
    helixByVectors(direction, cx, cy, cz, startX, startY, endX, endY, cz);
}

void MotionExecutor::helixByVectors(int direction, double cx, double cy, double cz, double startX,
                                    double startY, double endX, double endY, double endZ)
{
    if (!acceptable({cx, cy, cz, startX, startY, endX, endY, endZ}))
        return;
    const double startLength = std::hypot(startX, startY);
    const double endLength = std::hypot(endX, endY);
    const double a0 = startLength > 0.0 ? vectorAngle(startX, startY) : 0.0;
    double a1 = endLength > 0.0 ? vectorAngle(endX, endY) : 0.0;
    if (direction == 3) {
        while (a1 > a0 - 0.001)
            a1 -= kTwoPi;
        while (a1 < a0 + 0.001)
            a1 += kTwoPi;
    } else {
        while (a1 < a0 + 0.001)
            a1 += kTwoPi;
        while (a1 > a0 - 0.001)
            a1 -= kTwoPi;
    }
    helixTo(cx, cy, cz, a0, a1, (startLength + endLength) / 2.0, endZ, Plane::XY);
}

void MotionExecutor::setPosition(double x, double y, double z)
{
    if (!acceptable({x, y, z}))
        return;
    toolPosition_ = g50Position_ = {x, y, z};
    positionSet_ = true;
    if (observer_)
        observer_->positionSet(toolPosition_);
}

void MotionExecutor::dwell(double seconds)
{
    if (fault().pending() || !acceptable({seconds}))
        return;
    Clock &clock = machine_ref_.clock();
    const std::int64_t begin = clock.milliseconds();
    const double wait = timedDwells_ ? seconds * 1000.0 : 0.0;
    while (static_cast<double>(clock.milliseconds() - begin) < wait) {
        if (machine_ != MachineUse::Simulation) {
            AxesComponent &axes = machine_ref_.components().axes();
            axes.Stop();
            axes.UpdateJog();
        }
        // The operator can always end a dwell: a mistyped G04 X99999 must not lock the
        // program (and the machine) for a day.
        if (fault().pending() || checkStop())
            return;
    }
    if (observer_)
        observer_->dwelled(seconds);
}

void MotionExecutor::setSpindleSpeed(int rpm)
{
    if (fault().pending())
        return;
    spindleSpeed_ = rpm;
    if (status_)
        status_->showSpindleSpeed(rpm);
}

void MotionExecutor::spindle(int direction)
{
    spindleDirection_ = direction;
    if (observer_)
        observer_->spindleSwitched(direction, spindleSpeed_);
    if (machine_ != MachineUse::Move)
        return;
    SpindleComponent &spindle = machine_ref_.components().spindle();
    if (direction == 0)
        spindle.Stop();
    else
        spindle.SetSpeed(static_cast<double>(direction) * spindleSpeed_);
}

void MotionExecutor::coolant(bool on)
{
    coolantOn_ = on;
    if (observer_)
        observer_->coolantSwitched(on);
    if (machine_ == MachineUse::Move)
        machine_ref_.components().mCodes().DoMCode(on ? 8 : 9);
}

void MotionExecutor::selectTool(int tool, double negatedDiameter, double negatedLengthOffset,
                                int toolType)
{
    if (!acceptable({negatedDiameter, negatedLengthOffset}))
        return;
    nextTool_ = tool;
    nextDiameter_ = negatedDiameter;
    nextLength_ = negatedLengthOffset;
    nextToolType_ = toolType;
}

void MotionExecutor::changeTool()
{
    if (fault().pending())
        return;
    if (nextTool_ == 0) {
        fault().set(kNoNextTool);
        return;
    }
    eraseOutline();
    currentTool_ = nextTool_;
    currentDiameter_ = nextDiameter_;
    currentLength_ = nextLength_;
    if (view_)
        view_->buildToolOutline(nextToolType_, -currentDiameter_);
    nextTool_ = 0;
    if (status_)
        status_->showTool(currentTool_);
    if (observer_)
        observer_->toolChanged(currentTool_);
    if (machine_ == MachineUse::Move)
        machine_ref_.components().toolChanger().ChangeTool(currentTool_);
}

void MotionExecutor::stopAll()
{
    if (machine_ == MachineUse::Simulation)
        return;
    MachineConfiguration &components = machine_ref_.components();
    components.axes().Stop();
    components.spindle().Stop();
    components.toolChanger().Stop();
}

} // namespace ruvize
