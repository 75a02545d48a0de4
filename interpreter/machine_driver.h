#pragma once

#include "interpreter/motion_sink.h"
#include "interpreter/run_plan.h"

namespace ruvize {

class Machine;

// The sink that commands the machine's components: the axes (in machine coordinates), the
// spindle, the coolant and the tool changer. Each block of a run says how it uses the
// machine: a simulation commands nothing, a run that follows the program to its start line
// keeps the axes held but moves nothing.
class MachineDriver final : public MotionSink {
public:
    explicit MachineDriver(Machine &machine) : machine_(machine) {}

    void setUse(MachineUse use) { use_ = use; }
    MachineUse use() const { return use_; }

    // A machine point of a program point: relative to the G50 point, the tool's length offset
    // taken off Z.
    Point3 machineCoordinates(const Point3 &point) const;

    void runStarted(const RunPlan &plan) override;
    void positionSet(const Point3 &position) override { origin_ = position; }
    void rapidMoved(const Point3 &end) override;
    void fedTo(const Point3 &end, double feed) override;
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override;
    void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                    double radius, double endNormal, double feed) override;
    void toolChanged(const ToolSelection &tool) override;
    void spindleSwitched(int direction, int rpm) override;
    void coolantSwitched(bool on) override;

    // While the animation runs: the interface of a machine run is polled at every step.
    void serveInterface();
    // While a dwell waits: the axes of a machine run are held where they stand.
    void holdAxes();
    // Stops the axes, the spindle and the tool changer (not in a simulation).
    void stopAll();

private:
    void moveTo(const Point3 &end, double feed);
    void sendArc(const CircularMove &move, double feed);

    Machine &machine_;
    MachineUse use_ = MachineUse::Simulation;
    Point3 origin_;
    double negatedLengthOffset_ = 0.0;
};

} // namespace ruvize
