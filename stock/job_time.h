#pragma once

namespace ruvize {

// What the time of a job depends on, from the machine's settings.
struct MachineTiming {
    // Millimetres per minute; rapid moves run at it.
    double rapidFeed = 2000.0;
    // Of the axes' move profile, millimetres per minute squared; 0 when the axes do not
    // ramp their moves (every move then runs at its feed from start to end).
    double acceleration = 0.0;
    // Seconds per tool change, as measured on the simulated turret; 0 without the turret (a
    // change by hand takes as long as the operator needs).
    double toolChangeSeconds = 0.0;
    // The same into an empty spindle: nothing to put away first.
    double firstToolChangeSeconds = 0.0;
};

// Adds up the time a job takes on the machine: straight moves ramp up and down at the axes'
// acceleration (a short move never reaches its feed), arcs run at their feed, dwells and tool
// changes take their time.
class JobTime {
public:
    explicit JobTime(const MachineTiming &timing) : timing_(timing) {}

    // count moves of the length, each from a stop to a stop.
    void straight(double length, double feed, long count = 1);
    void rapid(double length) { straight(length, timing_.rapidFeed); }
    void arc(double length, double feed);
    void dwell(double seconds);
    void toolChange(bool spindleEmpty)
    {
        seconds_ += spindleEmpty ? timing_.firstToolChangeSeconds : timing_.toolChangeSeconds;
    }

    double seconds() const { return seconds_; }

private:
    MachineTiming timing_;
    double seconds_ = 0.0;
};

} // namespace ruvize
