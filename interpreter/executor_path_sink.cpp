#include "interpreter/executor_path_sink.h"

#include "interpreter/interpreter.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_displays.h"
#include "machine/machine.h"
#include "machine/spindle_component.h"

namespace ruvize {

void ExecutorPathSink::rapidTo(const PathPoint &end)
{
    interpreter_.executor().rapidTo(end.x, end.y, end.z);
}

void ExecutorPathSink::feedTo(const PathPoint &end)
{
    interpreter_.executor().feedTo(end.x, end.y, end.z);
}

void ExecutorPathSink::setFeed(double feed)
{
    interpreter_.executor().setFeed(feed);
    if (RunStatusDisplay *status = interpreter_.statusDisplay())
        status->showFeed(feed / interpreter_.modal().unitsFactor);
}

void ExecutorPathSink::arcByVectors(int direction, const PathPoint &centre, PlaneVector start,
                                    PlaneVector end, double endZ)
{
    interpreter_.executor().helixByVectors(direction, centre.x, centre.y, centre.z, start.x,
                                           start.y, end.x, end.y, endZ);
}

void ExecutorPathSink::dwell(double seconds)
{
    interpreter_.executor().dwell(seconds);
}

void ExecutorPathSink::spindleOff()
{
    interpreter_.executor().spindle(0);
}

void ExecutorPathSink::spindleReverse()
{
    MotionExecutor &executor = interpreter_.executor();
    if (executor.faultPending())
        return;
    executor.machine().components().spindle().Reverse();
}

bool ExecutorPathSink::stopped() const
{
    return interpreter_.executor().faultPending();
}

} // namespace ruvize
