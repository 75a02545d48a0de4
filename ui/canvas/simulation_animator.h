#pragma once

#include "interpreter/motion_sink.h"
#include "interpreter/simulation_view.h"

namespace ruvize {

class Clock;

// The simulation speed: pixels the tool outline moves per animation step, from 0.00001 to
// kFullSimulationSpeed. The options dialog sets it; the settings keep it as "verspeed".
inline constexpr double kFullSimulationSpeed = 1.0;
inline constexpr double kDefaultSimulationSpeed = 0.2;
// The speed within its range; a value that is not a number gives the default.
double clampedSimulationSpeed(double speed);

// The sink that shows a run in the simulation window: each move drawn as its path (red at the
// rapid rate, green at a feed) while the tool outline is animated along it at the simulation
// speed; the outline rebuilt at each tool change; the operator's stop (right button, Escape)
// asked for between moves. It lives for one run on one view.
class SimulationAnimator final : public MotionSink {
public:
    SimulationAnimator(SimulationView &view, Clock &clock, double speed);

    void runStarted(const RunPlan &plan) override;
    bool followsMoves() const override { return true; }
    bool followStraight(const Point3 &from, const Point3 &to, bool rapid,
                        MoveProgress &progress) override;
    bool followArc(const Point3 &from, const CircularMove &move, MoveProgress &progress) override;
    bool stopRequested() override { return view_.stopRequested(); }
    void toolChanged(const ToolSelection &tool) override;

    void setSpeed(double speed) { speed_ = clampedSimulationSpeed(speed); }
    bool outlineShown() const { return outlineShown_; }

private:
    // Draws a move: the tool outline animated along it at the simulation speed, then its path.
    // At full speed, with showOutline false, the outline's move to the end is left owed (the
    // chords of an arc, where it would be erased again by the next one). False when the run
    // was stopped on the way.
    bool drawMove(const Point3 &from, const Point3 &to, ViewPixel first, ViewPixel last,
                  PathColour colour, MoveProgress &progress, bool showOutline = true);
    bool animate(const Point3 &from, const Point3 &to, MoveProgress &progress);
    // The polyline's segments: 50 a turn, and as many more as a large arc on the screen needs.
    long arcSegments(const CircularMove &move);
    void eraseOutline();
    // Draws the outline where an owed move left it.
    void showOwedOutline();

    SimulationView &view_;
    Clock &clock_;
    double speed_;
    bool outlineShown_ = false;
    bool outlineOwed_ = false; // not shown, but owed at outlinePixel_
    ViewPixel outlinePixel_;
};

} // namespace ruvize
