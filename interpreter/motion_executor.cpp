#include "interpreter/motion_executor.h"

#include "interpreter/arc_geometry.h"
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
// How far an arc's start may lie from the tool: the rounding of its centre and angles, far
// below the machine's resolution; a huge radius rounds its points by more.
constexpr double kStartTolerance = 0.0001;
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
    const ViewPixel first = view_->project(from.x, from.y, from.z);
    const ViewPixel last = view_->project(to.x, to.y, to.z);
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

Point3 MotionExecutor::arcPoint(const Point3 &centre, double angle, double radius,
                                Plane plane) const
{
    const PlaneAxes axes = axesOf(plane);
    Point3 point = centre;
    point[axes.first] = centre[axes.first] + radius * std::cos(angle);
    point[axes.second] = centre[axes.second] + radius * std::sin(angle);
    return point;
}

bool MotionExecutor::arcWithinLimits(const Point3 &centre, double startAngle, double endAngle,
                                     double radius, Plane plane)
{
    // An arc reaches farthest along an axis at its ends or where its tangent is square to that
    // axis: at the quarter turns of its angle. Those points, in the order the arc passes them,
    // and its end are all it takes to find the first limit it would cross; points sampled
    // along it would miss the peak of a flat arc between them.
    constexpr double quarterTurn = kTwoPi / 4.0;
    const double direction = endAngle >= startAngle ? 1.0 : -1.0;
    double quarter = direction > 0.0 ? std::floor(startAngle / quarterTurn) + 1.0
                                     : std::ceil(startAngle / quarterTurn) - 1.0;
    for (;; quarter += direction) {
        const double angle = quarter * quarterTurn;
        if (!(direction * (endAngle - angle) > 0.0))
            break;
        if (!checkSoftLimits(arcPoint(centre, angle, radius, plane), false))
            return false;
    }
    return checkSoftLimits(arcPoint(centre, endAngle, radius, plane), false);
}

void MotionExecutor::arcTo(double cx, double cy, double cz, double startAngle, double endAngle,
                           double radius, Plane plane)
{
    if (fault().pending() || !acceptable({cx, cy, cz, startAngle, endAngle, radius}))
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
    const Point3 centre{cx, cy, cz};
    // The machine's arc move starts from its centre and angles, not from where the axes are:
    // an arc that does not begin at the tool would jump there at the servo's full strength.
    const Point3 start = arcPoint(centre, startAngle, radius, plane);
    const double tolerance = std::max(kStartTolerance, std::fabs(radius) * kRelativeRounding);
    if (!(std::hypot(start.x - toolPosition_.x, start.y - toolPosition_.y,
                     start.z - toolPosition_.z) <= tolerance)) {
        fault().set(kNotAtStart);
        return;
    }
    if (!arcWithinLimits(centre, startAngle, endAngle, radius, plane))
        return;
    const double sweep = std::fabs(endAngle - startAngle);
    const long segments = static_cast<long>(sweep / kTwoPi * 50.0);
    const bool drawing = draw_ && view_;
    if (drawing || status_) {
        Point3 previous = toolPosition_;
        for (long i = 1; i <= segments; ++i) {
            const double angle =
                startAngle + static_cast<double>(i) * (endAngle - startAngle) / segments;
            const Point3 point = arcPoint(centre, angle, radius, plane);
            if (drawing && !drawMove(previous, point, kFeedPathColour))
                return;
            showPosition(point);
            previous = point;
        }
    }
    if (checkStop())
        return;
    toolPosition_ = arcPoint(centre, endAngle, radius, plane);
    showPosition(toolPosition_);
    if (observer_)
        observer_->arcMoved(plane, centre, startAngle, endAngle, radius, feed);
    if (machine_ == MachineUse::Move)
        sendArcToMachine(centre, startAngle, endAngle, radius, feed, plane);
}

void MotionExecutor::sendArcToMachine(const Point3 &centre, double startAngle, double endAngle,
                                      double radius, double feed, Plane plane)
{
    AxesComponent &axes = machine_ref_.components().axes();
    if (plane == Plane::XY) {
        const Point3 c = machineCoordinates(centre);
        axes.MoveArc(c.x, c.y, c.z, startAngle, endAngle, radius, feed);
        return;
    }
    // The axes interpolate arcs in XY only: other planes go as chords within the tolerance.
    const double sweep = std::fabs(endAngle - startAngle);
    const double r = std::fabs(radius);
    long chords = 1;
    if (r > kChordTolerance) {
        // 1 - cos(step / 2) = tolerance / r, written with the sine so that a large radius
        // keeps its digits (the cosine form rounds to a step of 0).
        const double maxStep = 4.0 * std::asin(std::sqrt(kChordTolerance / (2.0 * r)));
        chords = static_cast<long>(std::clamp(std::ceil(sweep / maxStep), 1.0, kMostChords));
    }
    for (long i = 1; i <= chords && !fault().pending(); ++i) {
        const double angle = startAngle + static_cast<double>(i) * (endAngle - startAngle) / chords;
        const Point3 m = machineCoordinates(arcPoint(centre, angle, radius, plane));
        if (axes.MoveTo(m.x, m.y, m.z, feed) != 0)
            break;
    }
}

void MotionExecutor::arcByVectors(int direction, double cx, double cy, double cz, double startX,
                                  double startY, double endX, double endY)
{
    if (!acceptable({cx, cy, cz, startX, startY, endX, endY}))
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
    arcTo(cx, cy, cz, a0, a1, (startLength + endLength) / 2.0, Plane::XY);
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
