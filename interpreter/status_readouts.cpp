/*
 * Passes a run's moves and mode changes on to the status panel. Positions arrive in millimetres
 * and are scaled just before display, using the units last reported. Arcs and helices share one
 * path, which fills in the points along the way unless they were already shown during the move.
 */
#include "interpreter/status_readouts.h"

#include "interpreter/run_displays.h"

namespace ruvize {

void StatusReadouts::runStarted(const RunPlan &)
{
    // An earlier run may have ended in inches; without this reset its scale would carry over.
    inches_ = false;
    followed_ = false;
}

void StatusReadouts::showPosition(const Point3 &point)
{
    const double scale = inches_ ? kInchesPerMillimetre : 1.0;
    display_.showX(point.x * scale);
    display_.showY(point.y * scale);
    display_.showZ(point.z * scale);
}

void StatusReadouts::passing(const Point3 &point)
{
    followed_ = true;
    showPosition(point);
}

void StatusReadouts::showArc(const CircularMove &move)
{
    // With 4 segments this shows points 1 to 4; the start is left out because i begins at 1.
    if (!followed_) {
        const long segments = polylineSegments(move);
        for (long i = 1; i <= segments; ++i)
            showPosition(move.at(polylineAngle(move, i, segments)));
    }
    followed_ = false;
    showPosition(move.at(move.endAngle));
}

void StatusReadouts::arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                              double radius, double)
{
    // An arc has no end height of its own, so the centre's coordinate along the plane's normal
    // stands in.
    showArc({plane, centre, startAngle, endAngle, radius, centre[axesOf(plane).normal]});
}

void StatusReadouts::helixMoved(Plane plane, const Point3 &centre, double startAngle,
                                double endAngle, double radius, double endNormal, double)
{
    showArc({plane, centre, startAngle, endAngle, radius, endNormal});
}

void StatusReadouts::toolChanged(const ToolSelection &tool)
{
    display_.showTool(tool.tool);
}

void StatusReadouts::spindleSpeedChanged(int rpm)
{
    display_.showSpindleSpeed(rpm);
}

void StatusReadouts::feedChanged(double programFeed)
{
    display_.showFeed(programFeed);
}

void StatusReadouts::feedModeChanged(FeedMode mode)
{
    display_.showFeedMode(mode);
}

void StatusReadouts::unitsChanged(Units units)
{
    // Affects positions shown from now on: 25.4 then reads as 1.
    inches_ = units == Units::Inches;
    display_.showUnits(units);
}

void StatusReadouts::distanceModeChanged(DistanceMode mode)
{
    display_.showDistanceMode(mode);
}

void StatusReadouts::runStateChanged(int state)
{
    display_.showRunState(state);
}

} // namespace ruvize
