#include "interpreter/machine_driver.h"

#include "machine/machine.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

// The largest distance between a machine chord and the true arc of a G18 or G19 arc.
constexpr double kChordTolerance = 0.01;
// The most chords of one G18 or G19 arc: an arc within the travel needs a few thousand.
constexpr double kMostChords = 1e6;

} // namespace

Point3 MachineDriver::machineCoordinates(const Point3 &point) const
{
    return {point.x - origin_.x, point.y - origin_.y, point.z - origin_.z - negatedLengthOffset_};
}

void MachineDriver::runStarted(const RunPlan &plan)
{
    origin_ = {};
    negatedLengthOffset_ = 0.0;
    use_ = plan.usesMachine ? MachineUse::Move : MachineUse::Simulation;
    if (plan.homesAtStart) {
        MachineConfiguration &components = machine_.components();
        components.interface().Reset();
        components.axes().Home();
    }
}

void MachineDriver::moveTo(const Point3 &end, double feed)
{
    if (use_ != MachineUse::Move)
        return;
    const Point3 m = machineCoordinates(end);
    machine_.components().axes().MoveTo(m.x, m.y, m.z, feed);
}

void MachineDriver::rapidMoved(const Point3 &end)
{
    moveTo(end, machine_.components().axes().rapidFeedRate);
}

void MachineDriver::fedTo(const Point3 &end, double feed)
{
    moveTo(end, feed);
}

void MachineDriver::arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                             double radius, double feed)
{
    sendArc({plane, centre, startAngle, endAngle, radius, centre[axesOf(plane).normal]}, feed);
}

void MachineDriver::helixMoved(Plane plane, const Point3 &centre, double startAngle,
                               double endAngle, double radius, double endNormal, double feed)
{
    sendArc({plane, centre, startAngle, endAngle, radius, endNormal}, feed);
}

void MachineDriver::sendArc(const CircularMove &move, double feed)
{
    if (use_ != MachineUse::Move)
        return;
    AxesComponent &axes = machine_.components().axes();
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
    for (long i = 1; i <= chords && !machine_.fault().pending(); ++i) {
        const double angle = move.startAngle + static_cast<double>(i) *
                                                   (move.endAngle - move.startAngle) /
                                                   static_cast<double>(chords);
        const Point3 m = machineCoordinates(move.at(angle));
        if (axes.MoveTo(m.x, m.y, m.z, feed) != 0)
            break;
    }
}

void MachineDriver::toolChanged(const ToolSelection &tool)
{
    negatedLengthOffset_ = tool.negatedLengthOffset;
    if (use_ == MachineUse::Move)
        machine_.components().toolChanger().ChangeTool(tool.tool);
}

void MachineDriver::spindleSwitched(int direction, int rpm)
{
    if (use_ != MachineUse::Move)
        return;
    SpindleComponent &spindle = machine_.components().spindle();
    if (direction == 0)
        spindle.Stop();
    else
        spindle.SetSpeed(static_cast<double>(direction) * rpm);
}

void MachineDriver::coolantSwitched(bool on)
{
    if (use_ == MachineUse::Move)
        machine_.components().mCodes().DoMCode(on ? 8 : 9);
}

void MachineDriver::serveInterface()
{
    if (use_ != MachineUse::Simulation)
        machine_.components().interface().Poll();
}

void MachineDriver::holdAxes()
{
    if (use_ == MachineUse::Simulation)
        return;
    AxesComponent &axes = machine_.components().axes();
    axes.Stop();
    axes.UpdateJog();
}

void MachineDriver::stopAll()
{
    if (use_ == MachineUse::Simulation)
        return;
    MachineConfiguration &components = machine_.components();
    components.axes().Stop();
    components.spindle().Stop();
    components.toolChanger().Stop();
}

} // namespace ruvize
