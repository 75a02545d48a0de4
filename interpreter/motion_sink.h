#pragma once

#include "interpreter/arc_geometry.h"
#include "nc/vocabulary.h"

namespace ruvize {

struct RunPlan;

// A tool as the program selects it: its number and its data from the tool table, negated as
// the executor takes them (the diameter as a negative number, the length offset likewise).
struct ToolSelection {
    int tool = 0; // 0: none selected
    double negatedDiameter = 0.0;
    double negatedLengthOffset = 0.0;
    int type = 0; // the tool table's type, for the outline the simulation draws
};

// What a sink that shows a move on its way (the animator) reports to the executor while it
// follows the move.
class MoveProgress {
public:
    virtual ~MoveProgress() = default;
    // The tool has reached a point of an arc's polyline (for the position read-outs).
    virtual void passing(const Point3 &point) = 0;
    // One step of the animation is over; a machine run keeps its interface served.
    virtual void stepped() = 0;
};

// One receiver of the run's output. The motion executor checks every command first (a G50
// point set, the feed within range, the soft limits, finite numbers, an arc starting at the
// tool); what passes goes, in the order carried out, to each sink of the run: the animator in
// the simulation window, the status read-outs, the move listing, the cut part, the machine
// driver. A sink implements what it needs; every event does nothing by default.
//
// Positions are program coordinates (millimetres), feeds millimetres per minute, angles
// radians in the move's plane.
class MotionSink {
public:
    virtual ~MotionSink() = default;

    // A run begins (after the plan was decoded, before its first block).
    virtual void runStarted(const RunPlan &) {}

    // Whether the sink shows moves on their way (the animator): only such a sink is asked to
    // follow them and whether the operator stopped the run. Asked once, when it is added.
    virtual bool followsMoves() const { return false; }
    // Before a move is carried out, a sink that shows it on its way follows it here,
    // reporting to `progress`; false when the operator stopped it on the way. Called only for
    // the blocks the run draws.
    virtual bool followStraight(const Point3 & /*from*/, const Point3 & /*to*/, bool /*rapid*/,
                                MoveProgress &)
    {
        return true;
    }
    virtual bool followArc(const Point3 & /*from*/, const CircularMove &, MoveProgress &)
    {
        return true;
    }
    // Whether the operator asked the run to stop; asked after every move and during dwells.
    virtual bool stopRequested() { return false; }
    // A point of a move on its way, as reported by the sink that follows it.
    virtual void passing(const Point3 &) {}

    // The moves and functions carried out.
    virtual void positionSet(const Point3 &) {}
    virtual void rapidMoved(const Point3 & /*end*/) {}
    virtual void fedTo(const Point3 & /*end*/, double /*feed*/) {}
    // The normal coordinate of the centre is the arc's.
    virtual void arcMoved(Plane, const Point3 & /*centre*/, double /*startAngle*/,
                          double /*endAngle*/, double /*radius*/, double /*feed*/)
    {
    }
    // An arc that also moves the normal coordinate: from the centre's (where it starts) to
    // endNormal, in step with the angle swept; the feed applies along the helix.
    virtual void helixMoved(Plane, const Point3 & /*centre*/, double /*startAngle*/,
                            double /*endAngle*/, double /*radius*/, double /*endNormal*/,
                            double /*feed*/)
    {
    }
    virtual void dwelled(double /*seconds*/) {}
    virtual void toolChanged(const ToolSelection &) {}
    // +1 clockwise (M03), -1 counter-clockwise (M04), 0 stopped.
    virtual void spindleSwitched(int /*direction*/, int /*rpm*/) {}
    virtual void coolantSwitched(bool /*on*/) {}

    // The program's modes as they change, and the run's state, for the read-outs.
    virtual void spindleSpeedChanged(int /*rpm*/) {}
    // The F value as the program writes it (in its units).
    virtual void feedChanged(double /*programFeed*/) {}
    virtual void feedModeChanged(FeedMode) {}
    virtual void unitsChanged(Units) {}
    virtual void distanceModeChanged(DistanceMode) {}
    // RunStatusDisplay's states: halted, paused (waiting for the operator), running.
    virtual void runStateChanged(int /*state*/) {}
};

} // namespace ruvize
