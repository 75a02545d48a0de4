#pragma once

#include "machine/component_base.h"
#include "nc/vocabulary.h"

#include <functional>
#include <optional>

namespace ruvize {

class InterfaceComponent;

// The three feed axes. Statuses are 0 for success.
class AxesComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~AxesComponent() = default;

    virtual int Home() = 0;
    // Jog levels: 0 stops, +-1 to +-3 run in that direction at increasing speed.
    virtual void JogX(double level) = 0;
    virtual void JogY(double level) = 0;
    virtual void JogZ(double level) = 0;
    virtual int MoveTo(double x, double y, double z, double feed) = 0;
    // Round (cx, cy) from the start to the end angle (counter-clockwise when the end angle is
    // the larger) while Z goes from cz to endZ in step with the angle: a planar arc when they
    // are equal, else a helix. The feed applies along the path.
    virtual int MoveArc(double cx, double cy, double cz, double startAngle, double endAngle,
                        double radius, double feed, double endZ) = 0;
    virtual double GetX() = 0;
    virtual double GetY() = 0;
    virtual double GetZ() = 0;
    virtual int IsHomed() = 0;
    virtual void UpdateJog() = 0;
    // Called at the servo rate while the manual control window is open: a running jog is
    // stopped at once by the emergency stop, its limit switch or its end of travel. 1 while a
    // jog still runs, 0 when none does (the caller may then stop calling).
    virtual int WatchJog() { return 0; }
    virtual void Stop() = 0;
    // Clears the encoder counters the axes keep on the board, with their origins and the homed
    // flag; axes that keep none have nothing to clear.
    virtual void ClearCounters() {}
    virtual void AttachInterface(InterfaceComponent *board) = 0;
    virtual void Setup() { showNothingToSetup(); }
    // How far each axis may travel below its home position, as set up; none when the axes do
    // not know their travel. Machine runs take it as the program's soft limits.
    virtual std::optional<Point3> travel() const { return std::nullopt; }
    // The largest following error of the moves since construction, in program units; 0 for
    // axes that close no loop of their own.
    virtual double largestFollowingError() const { return 0.0; }
    // Axes that hand a move to a chip and wait call this once per pass, so that the windows stay
    // alive meanwhile; the others never wait that way.
    virtual void setMessagePump(std::function<void()>) {}

    // The fastest feed in millimetres per minute; rapid moves run at it.
    double rapidFeedRate = 0.0;
};

} // namespace ruvize
