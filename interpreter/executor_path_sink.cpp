/*
 * Carries the moves of a cycle to the interpreter's motion executor, adding the feed and spindle
 * speed held in the modal state. A pending executor fault is reported through stopped(), which
 * lets a cycle loop end early.
 */
#include "interpreter/executor_path_sink.h"

#include "interpreter/interpreter.h"
#include "interpreter/motion_executor.h"
#include "machine/machine.h"
#include "machine/spindle_component.h"

namespace ruvize {

void ExecutorPathSink::rapidTo(const PathPoint &end)
{
    interpreter_.executor().rapidTo(end.x, end.y, end.z);
}

void ExecutorPathSink::feedTo(const PathPoint &end)
{
    interpreter_.executor().feedTo(end.x, end.y, end.z, interpreter_.modal().effectiveFeed());
}

void ExecutorPathSink::setFeed(double feed)
{
    MotionExecutor &executor = interpreter_.executor();
    // A refused number leaves the modal feed unchanged, but the display is updated either way. It
    // shows program units: with a factor of 25.4, a feed of 254 appears as 10.
    if (executor.acceptNumbers({feed}))
        interpreter_.modal().feed = feed;
    executor.showFeed(feed / interpreter_.modal().unitsFactor);
}

void ExecutorPathSink::arcByVectors(int direction, const PathPoint &centre, PlaneVector start,
                                    PlaneVector end, double endZ)
{
    interpreter_.executor().helixByVectors(direction, centre.x, centre.y, centre.z, start.x,
                                           start.y, end.x, end.y, endZ,
                                           interpreter_.modal().effectiveFeed());
}

void ExecutorPathSink::dwell(double seconds)
{
    interpreter_.executor().dwell(seconds);
}

void ExecutorPathSink::spindleOff()
{
    ModalState &modal = interpreter_.modal();
    // Clears the modal direction but keeps the speed.
    modal.spindleDirection = 0;
    interpreter_.executor().spindle(0, modal.spindleSpeed);
}

void ExecutorPathSink::spindleReverse()
{
    MotionExecutor &executor = interpreter_.executor();
    // The reversal goes directly to the spindle component instead of through an executor motion
    // call, so a pending fault must be checked here.
    if (executor.faultPending())
        return;
    executor.machine().components().spindle().Reverse();
}

bool ExecutorPathSink::stopped() const
{
    return interpreter_.executor().faultPending();
}

} // namespace ruvize
