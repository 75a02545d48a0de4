#include "interpreter/motion_executor.h"

#include "interpreter/arc_geometry.h"
#include "machine/machine.h"
#include "platform/clock.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace ruvize {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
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

} // namespace

MotionExecutor::MotionExecutor(Machine &machine) : machine_(machine), driver_(machine) {}

void MotionExecutor::addSink(MotionSink *sink)
{
    assert(sink && sink != &driver_);
    assert(std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end());
    sinks_.push_back(sink);
    // A follower reports the points it passes; the others hear of them.
    (sink->followsMoves() ? followers_ : bystanders_).push_back(sink);
}

void MotionExecutor::removeSink(MotionSink *sink)
{
    assert(std::find(sinks_.begin(), sinks_.end(), sink) != sinks_.end());
    std::erase(sinks_, sink);
    std::erase(followers_, sink);
    std::erase(bystanders_, sink);
}

// The run's sinks in order, then the driver: called on its own type, the driver's events are
// direct calls, which keeps the dispatch cheap for the runs without sinks (the verbs).
template <class Event> void MotionExecutor::tell(const Event &event)
{
    for (MotionSink *sink : sinks_)
        event(*sink);
    event(driver_);
}

MachineFault &MotionExecutor::fault()
{
    return machine_.fault();
}
bool MotionExecutor::faultPending()
{
    return machine_.fault().pending();
}

void MotionExecutor::begin(const RunPlan &plan)
{
    currentTool_ = 0;
    positionSet_ = false;
    draw_ = true;
    minimumFeed_ = dialect::kMinimumFeed;
    maximumFeed_ = dialect::kMaximumFeed;
    softMinimum_ = {-kSimulationTravel, -kSimulationTravel, -kSimulationTravel};
    softMaximum_ = {0.0, 0.0, 0.0};
    // A machine run must not leave the travel the axes are set up for: beyond it lie the
    // limit switches and the hard stops.
    if (plan.usesMachine) {
        if (const std::optional<Point3> travel = machine_.components().axes().travel())
            softMinimum_ = {-travel->x, -travel->y, -travel->z};
    }
    toolPosition_ = {};
    g50Position_ = {};
    currentDiameter_ = currentLength_ = 0.0;
    fault().clear();
    tell([&](auto &sink) { sink.runStarted(plan); });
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

bool MotionExecutor::acceptNumbers(std::initializer_list<double> values)
{
    return acceptable(values);
}

double MotionExecutor::rapidRate()
{
    return machine_.components().axes().rapidFeedRate;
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
    for (MotionSink *sink : followers_) {
        if (sink->stopRequested()) {
            fault().set(kStoppedByUser);
            return true;
        }
    }
    return false;
}

void MotionExecutor::passing(const Point3 &point)
{
    for (MotionSink *sink : bystanders_)
        sink->passing(point);
}

void MotionExecutor::straightMove(const Point3 &end, double feed, bool rapidMove)
{
    if (fault().pending())
        return;
    if (!checkStart(feed))
        return;
    if (!checkSoftLimits(toolPosition_, true) || !checkSoftLimits(end, true))
        return;
    if (draw_ && !followers_.empty()) {
        // Drawn red at the rapid rate, whichever code asked for the move.
        const bool rapid = feed >= rapidRate();
        for (MotionSink *sink : followers_) {
            if (!sink->followStraight(toolPosition_, end, rapid, *this)) {
                fault().set(kStoppedByUser);
                return;
            }
        }
    }
    if (checkStop())
        return;
    toolPosition_ = end;
    if (rapidMove)
        tell([&](auto &sink) { sink.rapidMoved(end); });
    else
        tell([&](auto &sink) { sink.fedTo(end, feed); });
}

void MotionExecutor::rapidTo(double x, double y, double z)
{
    if (!acceptable({x, y, z}))
        return;
    straightMove({x, y, z}, rapidRate(), true);
}

void MotionExecutor::feedTo(double x, double y, double z, double feed)
{
    if (!acceptable({x, y, z, feed}))
        return;
    straightMove({x, y, z}, feed, false);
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
                           double radius, double feed, Plane plane)
{
    const Point3 centre{cx, cy, cz};
    helixTo(cx, cy, cz, startAngle, endAngle, radius, centre[axesOf(plane).normal], feed, plane);
}

void MotionExecutor::helixTo(double cx, double cy, double cz, double startAngle, double endAngle,
                             double radius, double endNormal, double feed, Plane plane)
{
    if (fault().pending() ||
        !acceptable({cx, cy, cz, startAngle, endAngle, radius, endNormal, feed}))
        return;
    // The interpreter sends at most a little over one turn; more would only be a runaway
    // count of checks and segments.
    if (!(std::fabs(endAngle - startAngle) <= kMostTurns * kTwoPi)) {
        fault().set(kValueOutOfRange);
        return;
    }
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
    if (draw_) {
        for (MotionSink *sink : followers_) {
            if (!sink->followArc(toolPosition_, move, *this)) {
                fault().set(kStoppedByUser);
                return;
            }
        }
    }
    if (checkStop())
        return;
    toolPosition_ = move.at(endAngle);
    if (move.helical())
        tell([&](auto &sink) {
            sink.helixMoved(plane, move.centre, startAngle, endAngle, radius, endNormal, feed);
        });
    else
        tell([&](auto &sink) {
            sink.arcMoved(plane, move.centre, startAngle, endAngle, radius, feed);
        });
}

void MotionExecutor::arcByVectors(int direction, double cx, double cy, double cz, double startX,
                                  double startY, double endX, double endY, double feed)
{
    helixByVectors(direction, cx, cy, cz, startX, startY, endX, endY, cz, feed);
}

void MotionExecutor::helixByVectors(int direction, double cx, double cy, double cz, double startX,
                                    double startY, double endX, double endY, double endZ,
                                    double feed)
{
    if (!acceptable({cx, cy, cz, startX, startY, endX, endY, endZ, feed}))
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
    helixTo(cx, cy, cz, a0, a1, (startLength + endLength) / 2.0, endZ, feed, Plane::XY);
}

void MotionExecutor::setPosition(double x, double y, double z)
{
    if (!acceptable({x, y, z}))
        return;
    toolPosition_ = g50Position_ = {x, y, z};
    positionSet_ = true;
    tell([&](auto &sink) { sink.positionSet(toolPosition_); });
}

void MotionExecutor::dwell(double seconds)
{
    if (fault().pending() || !acceptable({seconds}))
        return;
    Clock &clock = machine_.clock();
    const std::int64_t begin = clock.milliseconds();
    const double wait = timedDwells_ ? seconds * 1000.0 : 0.0;
    while (static_cast<double>(clock.milliseconds() - begin) < wait) {
        driver_.holdAxes();
        // The operator can always end a dwell: a mistyped G04 X99999 must not lock the
        // program (and the machine) for a day.
        if (fault().pending() || checkStop())
            return;
    }
    tell([&](auto &sink) { sink.dwelled(seconds); });
}

// The read-outs' events go to the run's sinks alone: the driver shows nothing.
bool MotionExecutor::showSpindleSpeed(int rpm)
{
    if (fault().pending())
        return false;
    for (MotionSink *sink : sinks_)
        sink->spindleSpeedChanged(rpm);
    return true;
}

void MotionExecutor::showFeed(double programFeed)
{
    for (MotionSink *sink : sinks_)
        sink->feedChanged(programFeed);
}

void MotionExecutor::showFeedMode(FeedMode mode)
{
    for (MotionSink *sink : sinks_)
        sink->feedModeChanged(mode);
}

void MotionExecutor::showUnits(Units units)
{
    for (MotionSink *sink : sinks_)
        sink->unitsChanged(units);
}

void MotionExecutor::showDistanceMode(DistanceMode mode)
{
    for (MotionSink *sink : sinks_)
        sink->distanceModeChanged(mode);
}

void MotionExecutor::showRunState(int state)
{
    for (MotionSink *sink : sinks_)
        sink->runStateChanged(state);
}

void MotionExecutor::spindle(int direction, int rpm)
{
    tell([&](auto &sink) { sink.spindleSwitched(direction, rpm); });
}

void MotionExecutor::coolant(bool on)
{
    tell([&](auto &sink) { sink.coolantSwitched(on); });
}

void MotionExecutor::changeTool(const ToolSelection &next)
{
    if (fault().pending())
        return;
    if (next.tool == 0) {
        fault().set(kNoNextTool);
        return;
    }
    if (!acceptable({next.negatedDiameter, next.negatedLengthOffset}))
        return;
    currentTool_ = next.tool;
    currentDiameter_ = next.negatedDiameter;
    currentLength_ = next.negatedLengthOffset;
    tell([&](auto &sink) { sink.toolChanged(next); });
}

} // namespace ruvize
