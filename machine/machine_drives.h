#pragma once

namespace ruvize {

class AxesComponent;
class SpindleComponent;

// What a component may ask of the others: the operations of the machine that span several
// components, and the two drives that the tool changer and the M codes work with.
class MachineDrives {
public:
    // The start of a run or manual session: stops the axes, clears the counters they keep on
    // the board, then stops the spindle and the tool changer.
    virtual void resetDrives() = 0;
    // Stops the axes, the spindle and the tool changer at once (the emergency stop).
    virtual void stopDrives() = 0;
    // The turret moves Z and orients the spindle; the M codes and the spindle's regulation stop
    // the axes and keep their jog serviced; the chuck reads the spindle's speed.
    virtual AxesComponent &axes() = 0;
    virtual SpindleComponent &spindle() = 0;

protected:
    ~MachineDrives() = default;
};

} // namespace ruvize
