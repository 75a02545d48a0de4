#pragma once

#include "interpreter/simulation_view.h"
#include "nc/vocabulary.h"

#include <initializer_list>

namespace ruvize {

class Machine;
class MachineFault;
struct CircularMove;
class MotionObserver;
class RunStatusDisplay;

// How a run uses the machine: simulation only, moving it, or following the program (positions,
// tools and modes tracked) without moving it.
enum class MachineUse { Simulation = 0, Move = 1, Follow = 2 };

// Carries out the moves and machine functions of a run: checks feeds and soft limits, animates
// and draws in the simulation view, shows the position, and commands the machine components.
// Also holds the machine-side modal values (feed mode, feed, speed, compensation, plane, tools).
class MotionExecutor {
public:
    static constexpr double kMinimumFeedDefault = 1.0;
    static constexpr double kMaximumFeedDefault = 10000.0;
    // The travel below the G50 point that simulation runs allow on each axis.
    static constexpr double kSimulationTravel = 1000.0;
    // The fault of an operation given a value that is not a finite number.
    static constexpr const char *kValueOutOfRange = "Value out of range";

    explicit MotionExecutor(Machine &machine);
    MotionExecutor(const MotionExecutor &) = delete;
    MotionExecutor &operator=(const MotionExecutor &) = delete;

    // The windows that show a run; null while they do not exist.
    void setView(SimulationView *view) { view_ = view; }
    void setStatusDisplay(RunStatusDisplay *status) { status_ = status; }
    void setObserver(MotionObserver *observer) { observer_ = observer; }
    SimulationView *view() const { return view_; }

    // The start of every run; a machine run resets the interface and homes the axes, unless
    // the caller does that itself later (a run from a line asks the operator first).
    void prepare(bool machine, bool resetAndHome = true);

    void rapidTo(double x, double y, double z);
    void feedTo(double x, double y, double z);
    void rapidRelative(double x, double y, double z);
    // A circular move around the centre from the start to the end angle (radians; an end
    // below the start runs clockwise). The normal coordinate of the plane stays the centre's.
    void arcTo(double cx, double cy, double cz, double startAngle, double endAngle, double radius,
               Plane plane = Plane::XY);
    // The same circular move while the normal coordinate goes from the centre's to endNormal
    // in step with the angle swept: a helix, fed at F along its own length. With endNormal
    // equal to the centre's it is the planar arc.
    void helixTo(double cx, double cy, double cz, double startAngle, double endAngle, double radius,
                 double endNormal, Plane plane);
    // An XY arc given by its radius vectors; direction 2 clockwise, 3 counter-clockwise; equal
    // vectors give a full circle.
    void arcByVectors(int direction, double cx, double cy, double cz, double startX, double startY,
                      double endX, double endY);
    // The same, as a helix from the centre's Z to endZ.
    void helixByVectors(int direction, double cx, double cy, double cz, double startX,
                        double startY, double endX, double endY, double endZ);
    void setPosition(double x, double y, double z);
    // Waits the seconds (a stop request from the view ends the wait with "Program stopped by
    // user"); with timed dwells off it passes at once, for runs nobody watches.
    void dwell(double seconds);
    void setTimedDwells(bool timed) { timedDwells_ = timed; }
    void setFeedMode(FeedMode mode) { feedMode_ = mode; }
    void setFeed(double feed);
    void setSpindleSpeed(int rpm);
    void spindle(int direction);
    void coolant(bool on);
    // The tool's type (of the tool table) lets the view build the outline at the change.
    void selectTool(int tool, double negatedDiameter, double negatedLengthOffset, int toolType = 0);
    void changeTool();
    // A change of side (or switching compensation on) makes the next compensated move the
    // entry move, which brings the tool from where it is onto the offset path.
    void setCompensation(CompensationSide side)
    {
        if (side != compensation_)
            compensationEntered_ = false;
        compensation_ = side;
    }
    bool compensationEntered() const { return compensationEntered_; }
    void setCompensationEntered() { compensationEntered_ = true; }
    void setPlane(Plane plane) { plane_ = plane; }
    void stopAll();
    // Where the machine really stands, in program coordinates: the moves that bring it to the
    // line a run starts at begin there, not where the skipped lines left the program.
    void placeTool(const Point3 &position) { toolPosition_ = position; }

    // Set per block by the run controller.
    void setDraw(bool draw) { draw_ = draw; }
    void setMachineUse(MachineUse use) { machine_ = use; }
    // The read-outs show inches while the program is in inches.
    void setDisplayInches(bool inches) { displayInches_ = inches; }

    int currentTool() const { return currentTool_; }
    int nextTool() const { return nextTool_; }
    FeedMode feedMode() const { return feedMode_; }
    CompensationSide compensation() const { return compensation_; }
    Plane plane() const { return plane_; }
    int spindleSpeed() const { return spindleSpeed_; }
    // The last spindle and coolant commands of the run: +1, -1 or 0 (stopped); on or off.
    int spindleDirection() const { return spindleDirection_; }
    bool coolantOn() const { return coolantOn_; }
    bool positionSet() const { return positionSet_; }
    bool outlineShown() const { return outlineShown_; }
    bool draw() const { return draw_; }
    MachineUse machineUse() const { return machine_; }
    double feed() const { return feed_; }
    const Point3 &toolPosition() const { return toolPosition_; }
    const Point3 &programmedPosition() const { return programmedPosition_; }
    void setProgrammedPosition(const Point3 &position) { programmedPosition_ = position; }
    const Point3 &g50Position() const { return g50Position_; }
    const Point3 &softLimitMinimum() const { return softMinimum_; }
    const Point3 &softLimitMaximum() const { return softMaximum_; }
    double currentToolNegatedDiameter() const { return currentDiameter_; }
    double currentToolNegatedLengthOffset() const { return currentLength_; }
    double minimumFeed() const { return minimumFeed_; }
    double maximumFeed() const { return maximumFeed_; }

    Machine &machine() { return machine_ref_; }
    MachineFault &fault();
    bool faultPending();

private:
    // Every operation that takes numbers passes them here first: NaN or an infinity refuses
    // the operation with a fault, so that none reaches the soft limits or the axes.
    bool acceptable(std::initializer_list<double> values);
    // The effective feed of a feed move (per minute, or S x F per revolution).
    double effectiveFeed() const;
    double rapidRate();
    bool checkStart(double feed);
    bool checkSoftLimits(const Point3 &point, bool straight);
    bool checkStop();
    void showPosition(const Point3 &point);
    // Animates the tool from one point to another; false when the operator stopped it.
    // Draws a move in the view: the tool outline animated along it at the simulation speed,
    // then its path. False when the run was stopped on the way.
    bool drawMove(const Point3 &from, const Point3 &to, PathColour colour);
    // The same with both ends already projected.
    bool drawMove(const Point3 &from, const Point3 &to, ViewPixel first, ViewPixel last,
                  PathColour colour);
    // Draws (and shows) an arc's or a helix's polyline of the given number of segments from
    // the tool's position; false when the run was stopped on the way.
    bool followArc(const CircularMove &move, long segments);
    bool animate(const Point3 &from, const Point3 &to);
    void eraseOutline();
    void straightMove(const Point3 &end, double feed, bool rapidMove);
    Point3 machineCoordinates(const Point3 &point) const;
    // Whether every point from low to high, corner to corner, lies within the soft limits.
    bool boxWithinLimits(const Point3 &low, const Point3 &high) const;
    bool arcWithinLimits(const CircularMove &move);
    void sendArcToMachine(const CircularMove &move, double feed);

    Machine &machine_ref_;
    SimulationView *view_ = nullptr;
    RunStatusDisplay *status_ = nullptr;
    MotionObserver *observer_ = nullptr;

    int currentTool_ = 0;
    int nextTool_ = 0;
    FeedMode feedMode_ = FeedMode::PerMinute;
    CompensationSide compensation_ = CompensationSide::None;
    bool compensationEntered_ = false;
    Plane plane_ = Plane::XY;
    int spindleSpeed_ = 0;
    int spindleDirection_ = 0;
    bool coolantOn_ = false;
    bool positionSet_ = false;
    bool outlineShown_ = false;
    ViewPixel outlinePixel_;
    bool draw_ = true;
    bool timedDwells_ = true;
    MachineUse machine_ = MachineUse::Simulation;
    bool displayInches_ = false;
    double feed_ = 0.0;
    Point3 toolPosition_;
    Point3 programmedPosition_;
    Point3 softMinimum_{-kSimulationTravel, -kSimulationTravel, -kSimulationTravel};
    Point3 softMaximum_{0.0, 0.0, 0.0};
    Point3 g50Position_;
    double currentDiameter_ = 0.0;
    double currentLength_ = 0.0;
    double nextLength_ = 0.0;
    double nextDiameter_ = 0.0;
    int nextToolType_ = 0;
    double minimumFeed_ = kMinimumFeedDefault;
    double maximumFeed_ = kMaximumFeedDefault;
};

} // namespace ruvize
