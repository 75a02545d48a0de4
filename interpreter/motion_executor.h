#pragma once

#include "dialect/cycle_limits.h"
#include "interpreter/machine_driver.h"
#include "interpreter/motion_sink.h"
#include "interpreter/run_plan.h"
#include "nc/vocabulary.h"

#include <initializer_list>
#include <vector>

namespace ruvize {

class Machine;
class MachineFault;

// Carries out a run's commands in one direction. Each command is checked first: finite
// numbers, a G50 point set, the feed within range, the soft limits, an arc that starts where
// the tool is; a refused command sets the machine fault and goes no further. What passes is
// handed to the run's sinks (MotionSink) in order: first a sink that follows the move on its
// way (the animator, which the operator can stop), then the move itself to every sink, the
// machine driver last. The executor keeps only what the checks need: where the tool is, the
// G50 point, the tool in the spindle and the soft limits. The program's modes are the
// interpreter's; each command carries the values it needs.
class MotionExecutor final : private MoveProgress {
public:
    // The travel below the G50 point that simulation runs allow on each axis.
    static constexpr double kSimulationTravel = 1000.0;
    // The fault of an operation given a value that is not a finite number.
    static constexpr const char *kValueOutOfRange = "Value out of range";

    explicit MotionExecutor(Machine &machine);
    MotionExecutor(const MotionExecutor &) = delete;
    MotionExecutor &operator=(const MotionExecutor &) = delete;

    // The sinks of the runs to come, besides the machine driver, which is always the last.
    void addSink(MotionSink *sink);
    void removeSink(MotionSink *sink);

    // The start of every run: clears the fault, sets the soft limits (a machine run's are the
    // travel of its axes) and tells the sinks (the driver resets and homes the machine when
    // the plan says so).
    void begin(const RunPlan &plan);

    void rapidTo(double x, double y, double z);
    void feedTo(double x, double y, double z, double feed);
    // A rapid move to a point given relative to the G50 point.
    void rapidRelative(double x, double y, double z);
    // A circular move around the centre from the start to the end angle (radians; an end
    // below the start runs clockwise). The normal coordinate of the plane stays the centre's.
    void arcTo(double cx, double cy, double cz, double startAngle, double endAngle, double radius,
               double feed, Plane plane = Plane::XY);
    // The same circular move while the normal coordinate goes from the centre's to endNormal
    // in step with the angle swept: a helix, fed at `feed` along its own length. With
    // endNormal equal to the centre's it is the planar arc.
    void helixTo(double cx, double cy, double cz, double startAngle, double endAngle, double radius,
                 double endNormal, double feed, Plane plane);
    // An XY arc given by its radius vectors; direction 2 clockwise, 3 counter-clockwise; equal
    // vectors give a full circle.
    void arcByVectors(int direction, double cx, double cy, double cz, double startX, double startY,
                      double endX, double endY, double feed);
    // The same, as a helix from the centre's Z to endZ.
    void helixByVectors(int direction, double cx, double cy, double cz, double startX,
                        double startY, double endX, double endY, double endZ, double feed);
    void setPosition(double x, double y, double z);
    // Waits the seconds (a stop request ends the wait with "Program stopped by user"); with
    // timed dwells off it passes at once, for runs nobody watches.
    void dwell(double seconds);
    void setTimedDwells(bool timed) { timedDwells_ = timed; }
    void spindle(int direction, int rpm);
    void coolant(bool on);
    // Changes to the tool selected; without one it fails with "Next tool index has not been
    // defined".
    void changeTool(const ToolSelection &next);
    // The first check on numbers that the interpreter keeps for later commands (a feed, a
    // tool's data): false, with the fault set, for one that is not finite.
    bool acceptNumbers(std::initializer_list<double> values);

    // The program's modes and the run's state as they change, for the read-outs. The spindle
    // speed is refused once a fault is pending.
    bool showSpindleSpeed(int rpm);
    void showFeed(double programFeed);
    void showFeedMode(FeedMode mode);
    void showUnits(Units units);
    void showDistanceMode(DistanceMode mode);
    void showRunState(int state);

    void stopAll() { driver_.stopAll(); }
    // Where the machine really stands, in program coordinates: the moves that bring it to the
    // line a run starts at begin there, not where the skipped lines left the program.
    void placeTool(const Point3 &position) { toolPosition_ = position; }

    // Set per block by the run controller, as its plan says.
    void setDraw(bool draw) { draw_ = draw; }
    void setMachineUse(MachineUse use) { driver_.setUse(use); }

    // What the checks know.
    int currentTool() const { return currentTool_; }
    bool positionSet() const { return positionSet_; }
    bool draw() const { return draw_; }
    MachineUse machineUse() const { return driver_.use(); }
    const Point3 &toolPosition() const { return toolPosition_; }
    const Point3 &g50Position() const { return g50Position_; }
    const Point3 &softLimitMinimum() const { return softMinimum_; }
    const Point3 &softLimitMaximum() const { return softMaximum_; }
    double currentToolNegatedDiameter() const { return currentDiameter_; }
    double currentToolNegatedLengthOffset() const { return currentLength_; }
    double minimumFeed() const { return minimumFeed_; }
    double maximumFeed() const { return maximumFeed_; }

    Machine &machine() { return machine_; }
    MachineFault &fault();
    bool faultPending();

private:
    // MoveProgress, for the sink that follows a move.
    void passing(const Point3 &point) override;
    void stepped() override { driver_.serveInterface(); }

    // NaN or an infinity refuses the operation with a fault, so that none reaches the soft
    // limits or the axes.
    bool acceptable(std::initializer_list<double> values);
    double rapidRate();
    bool checkStart(double feed);
    bool checkSoftLimits(const Point3 &point, bool straight);
    // Asks the sinks whether the operator stopped the run; sets the fault when one did.
    bool checkStop();
    void straightMove(const Point3 &end, double feed, bool rapidMove);
    Point3 machineCoordinates(const Point3 &point) const;
    // Whether every point from low to high, corner to corner, lies within the soft limits.
    bool boxWithinLimits(const Point3 &low, const Point3 &high) const;
    bool arcWithinLimits(const CircularMove &move);

    // Hands an event to every sink of the run, the driver last.
    template <class Event> void tell(const Event &event);

    Machine &machine_;
    MachineDriver driver_;
    std::vector<MotionSink *> sinks_;      // the run's sinks, without the driver
    std::vector<MotionSink *> followers_;  // those of them that follow moves on their way
    std::vector<MotionSink *> bystanders_; // and the others

    int currentTool_ = 0;
    bool positionSet_ = false;
    bool draw_ = true;
    bool timedDwells_ = true;
    Point3 toolPosition_;
    Point3 softMinimum_{-kSimulationTravel, -kSimulationTravel, -kSimulationTravel};
    Point3 softMaximum_{0.0, 0.0, 0.0};
    Point3 g50Position_;
    double currentDiameter_ = 0.0;
    double currentLength_ = 0.0;
    double minimumFeed_ = dialect::kMinimumFeed;
    double maximumFeed_ = dialect::kMaximumFeed;
};

} // namespace ruvize
