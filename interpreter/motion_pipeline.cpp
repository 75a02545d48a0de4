/*
 * Turns calls on a sink into records in a queue and plays them back on the real sinks from another
 * thread. On the run's thread, an override puts a one-byte kind and its arguments into calls_ and
 * returns without waiting for a sink. On the pipeline's thread, make() reads the records back in
 * the same order and fans them out. Two lists made at construction decide who hears what:
 * followers_ get the moves on their way and the stop question, bystanders_ the points passed, and
 * sinks_ the remaining events. What an override puts and what make() takes have to agree in type
 * and order, since nothing but the kind describes a record.
 */
#include "interpreter/motion_pipeline.h"

#include "interpreter/run_plan.h"

#include <cassert>
#include <utility>

namespace ruvize {

// The tag that opens a record. A new kind needs both an override that queues it and a case in
// make(): the switch has no default, so a kind without a case would leave its arguments unread, to
// be taken for the next tags.
enum class MotionPipeline::Kind : std::uint8_t {
    RunStarted,
    FollowStraight,
    FollowArc,
    StopAsked,
    Passing,
    PositionSet,
    RapidMoved,
    FedTo,
    ArcMoved,
    HelixMoved,
    Dwelled,
    ToolChanged,
    SpindleSwitched,
    CoolantSwitched,
    SpindleSpeedChanged,
    FeedChanged,
    FeedModeChanged,
    UnitsChanged,
    DistanceModeChanged,
    RunStateChanged,
};

namespace {

// The arguments of the calls that have more than one.
struct Arc {
    Point3 from;
    CircularMove move;
};
// Only ever read, never put as a whole: fedTo() puts x, y, z and the feed as four doubles, and
// make() takes them back as one Feed. The members must therefore stay in this order, with no
// padding between them.
struct Feed {
    Point3 end;
    double feed;
};
// Points are put by their coordinates and taken back whole.
static_assert(sizeof(Point3) == 3 * sizeof(double) && sizeof(Feed) == 4 * sizeof(double));
struct ArcMove {
    Plane plane;
    Point3 centre;
    double startAngle;
    double endAngle;
    double radius;
    double feed;
};
struct HelixMove {
    ArcMove arc;
    double endNormal;
};
struct Spindle {
    int direction;
    int rpm;
};
struct Nothing {};

} // namespace

// The queue's callback captures this, and the two lists are filled only after calls_ has been
// constructed. Nothing may be queued before this body ends, or make() would find the lists
// incomplete.
MotionPipeline::MotionPipeline(std::vector<MotionSink *> sinks, CallQueueCapacity capacity)
    : sinks_(std::move(sinks)),
      calls_(capacity, [this](const unsigned char *at, const unsigned char *end) { make(at, end); })
{
    // Sorting once here fixes a sink's role for the whole run. Both lists keep the order of
    // sinks_, so sinks of the same role are told in the order the caller gave.
    for (MotionSink *sink : sinks_) {
        assert(sink);
        (sink->followsMoves() ? followers_ : bystanders_).push_back(sink);
    }
}

void MotionPipeline::finish()
{
    calls_.finish();
}

// Runs nested in a follower's followStraight() or followArc(), on the pipeline's thread. The
// bystanders thus see the points of a move before the record that reports the move as carried out
// is read.
void MotionPipeline::Progress::passing(const Point3 &point)
{
    for (MotionSink *sink : bystanders_)
        sink->passing(point);
}

// Works through a stretch of whole records from at to end. takeCall() moves at past what it reads,
// so after a case the pointer stands on the next tag.
void MotionPipeline::make(const unsigned char *at, const unsigned char *const end)
{
    // As the executor tells them: the followers of the moves on their way and the stop, the
    // others of the points passed, every sink of the rest.
    auto each = [this](auto &&event) {
        for (MotionSink *sink : sinks_)
            event(*sink);
    };
    while (at < end) {
        const auto kind = static_cast<Kind>(*at++);
        switch (kind) {
        case Kind::RunStarted: {
            const auto plan = takeCall<RunPlan>(at);
            each([&](MotionSink &s) { s.runStarted(plan); });
            break;
        }
        case Kind::FollowStraight: {
            // The parts are taken in separate statements because the order in which function
            // arguments are evaluated is unspecified: written inside the call, from and to could
            // be swapped. The seven parts put by followStraight() come back as two points and a
            // bool.
            const auto from = takeCall<Point3>(at);
            const auto to = takeCall<Point3>(at);
            const auto rapid = takeCall<bool>(at);
            for (MotionSink *sink : followers_) {
                // The call stays outside the assert so that it is still made when NDEBUG removes
                // the check. The answer can change nothing by now, as the run was given true when
                // the move was queued.
                [[maybe_unused]] const bool followed =
                    sink->followStraight(from, to, rapid, progress_);
                assert(followed && "an unwatched run was stopped");
            }
            break;
        }
        case Kind::FollowArc: {
            const auto c = takeCall<Arc>(at);
            for (MotionSink *sink : followers_) {
                [[maybe_unused]] const bool followed = sink->followArc(c.from, c.move, progress_);
                assert(followed && "an unwatched run was stopped");
            }
            break;
        }
        case Kind::StopAsked:
            for (MotionSink *sink : followers_) {
                // The answer was given long ago, but the followers are still asked, at the same
                // place in the sequence as in a direct run.
                [[maybe_unused]] const bool stop = sink->stopRequested();
                assert(!stop && "an unwatched run was stopped");
            }
            break;
        case Kind::Passing:
            // A point handed in by the run takes the same way as one reported by a follower here:
            // to the bystanders only.
            progress_.passing(takeCall<Point3>(at));
            break;
        case Kind::PositionSet: {
            const auto point = takeCall<Point3>(at);
            each([&](MotionSink &s) { s.positionSet(point); });
            break;
        }
        case Kind::RapidMoved: {
            const auto point = takeCall<Point3>(at);
            each([&](MotionSink &s) { s.rapidMoved(point); });
            break;
        }
        case Kind::FedTo: {
            const auto c = takeCall<Feed>(at);
            each([&](MotionSink &s) { s.fedTo(c.end, c.feed); });
            break;
        }
        case Kind::ArcMoved: {
            const auto c = takeCall<ArcMove>(at);
            each([&](MotionSink &s) {
                s.arcMoved(c.plane, c.centre, c.startAngle, c.endAngle, c.radius, c.feed);
            });
            break;
        }
        case Kind::HelixMoved: {
            const auto c = takeCall<HelixMove>(at);
            each([&](MotionSink &s) {
                s.helixMoved(c.arc.plane, c.arc.centre, c.arc.startAngle, c.arc.endAngle,
                             c.arc.radius, c.endNormal, c.arc.feed);
            });
            break;
        }
        case Kind::Dwelled: {
            const auto seconds = takeCall<double>(at);
            each([&](MotionSink &s) { s.dwelled(seconds); });
            break;
        }
        case Kind::ToolChanged: {
            const auto tool = takeCall<ToolSelection>(at);
            each([&](MotionSink &s) { s.toolChanged(tool); });
            break;
        }
        case Kind::SpindleSwitched: {
            const auto c = takeCall<Spindle>(at);
            each([&](MotionSink &s) { s.spindleSwitched(c.direction, c.rpm); });
            break;
        }
        case Kind::CoolantSwitched: {
            const auto on = takeCall<bool>(at);
            each([&](MotionSink &s) { s.coolantSwitched(on); });
            break;
        }
        case Kind::SpindleSpeedChanged: {
            const auto rpm = takeCall<int>(at);
            each([&](MotionSink &s) { s.spindleSpeedChanged(rpm); });
            break;
        }
        case Kind::FeedChanged: {
            const auto feed = takeCall<double>(at);
            each([&](MotionSink &s) { s.feedChanged(feed); });
            break;
        }
        case Kind::FeedModeChanged: {
            const auto mode = takeCall<FeedMode>(at);
            each([&](MotionSink &s) { s.feedModeChanged(mode); });
            break;
        }
        case Kind::UnitsChanged: {
            const auto units = takeCall<Units>(at);
            each([&](MotionSink &s) { s.unitsChanged(units); });
            break;
        }
        case Kind::DistanceModeChanged: {
            const auto mode = takeCall<DistanceMode>(at);
            each([&](MotionSink &s) { s.distanceModeChanged(mode); });
            break;
        }
        case Kind::RunStateChanged: {
            const auto state = takeCall<int>(at);
            each([&](MotionSink &s) { s.runStateChanged(state); });
            break;
        }
        }
    }
    // Catches a put and a take that disagree in size, provided the reading has not already gone
    // astray over a false tag.
    assert(at == end);
}

void MotionPipeline::runStarted(const RunPlan &plan)
{
    // A machine run serves the interface while a move is followed; Progress does not.
    assert(!plan.usesMachine);
    queue(Kind::RunStarted, plan);
}

// Returns before any sink has followed the move. The caller's progress object is left unused: the
// followers report to progress_ instead, since they run on the other thread, perhaps after this
// call has ended.
bool MotionPipeline::followStraight(const Point3 &from, const Point3 &to, bool rapid,
                                    MoveProgress &)
{
    queue(Kind::FollowStraight, from.x, from.y, from.z, to.x, to.y, to.z, rapid);
    return true;
}

bool MotionPipeline::followArc(const Point3 &from, const CircularMove &move, MoveProgress &)
{
    queue(Kind::FollowArc, Arc{from, move});
    return true;
}

// Answers false without waiting for the queue to drain; waiting here would make the run keep pace
// with its slowest sink.
bool MotionPipeline::stopRequested()
{
    queue(Kind::StopAsked, Nothing{});
    return false;
}

void MotionPipeline::passing(const Point3 &point)
{
    // By its coordinates: the point was most likely stored one coordinate at a time just now.
    queue(Kind::Passing, point.x, point.y, point.z);
}

void MotionPipeline::positionSet(const Point3 &point)
{
    queue(Kind::PositionSet, point.x, point.y, point.z);
}

void MotionPipeline::rapidMoved(const Point3 &end)
{
    queue(Kind::RapidMoved, end.x, end.y, end.z);
}

void MotionPipeline::fedTo(const Point3 &end, double feed)
{
    queue(Kind::FedTo, end.x, end.y, end.z, feed);
}

void MotionPipeline::arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                              double radius, double feed)
{
    queue(Kind::ArcMoved, ArcMove{plane, centre, startAngle, endAngle, radius, feed});
}

void MotionPipeline::helixMoved(Plane plane, const Point3 &centre, double startAngle,
                                double endAngle, double radius, double endNormal, double feed)
{
    // The inner braces fill the ArcMove, so the feed is stored ahead of endNormal although the
    // parameters come the other way round. make() names the members and restores the order of the
    // call.
    queue(Kind::HelixMoved,
          HelixMove{{plane, centre, startAngle, endAngle, radius, feed}, endNormal});
}

void MotionPipeline::dwelled(double seconds)
{
    queue(Kind::Dwelled, seconds);
}

void MotionPipeline::toolChanged(const ToolSelection &tool)
{
    queue(Kind::ToolChanged, tool);
}

void MotionPipeline::spindleSwitched(int direction, int rpm)
{
    queue(Kind::SpindleSwitched, Spindle{direction, rpm});
}

void MotionPipeline::coolantSwitched(bool on)
{
    queue(Kind::CoolantSwitched, on);
}

void MotionPipeline::spindleSpeedChanged(int rpm)
{
    queue(Kind::SpindleSpeedChanged, rpm);
}

void MotionPipeline::feedChanged(double programFeed)
{
    queue(Kind::FeedChanged, programFeed);
}

void MotionPipeline::feedModeChanged(FeedMode mode)
{
    queue(Kind::FeedModeChanged, mode);
}

void MotionPipeline::unitsChanged(Units units)
{
    queue(Kind::UnitsChanged, units);
}

void MotionPipeline::distanceModeChanged(DistanceMode mode)
{
    queue(Kind::DistanceModeChanged, mode);
}

void MotionPipeline::runStateChanged(int state)
{
    // A single value is put in its own type, which has to be the one make() names: int here,
    // takeCall<int> there. Changing the parameter's type means changing both.
    queue(Kind::RunStateChanged, state);
}

} // namespace ruvize
