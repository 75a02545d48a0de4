#pragma once

#include "machine/component_base.h"

namespace ruvize {

// The I/O board in the PC. Results are 1 (true) or 0 as the board reports them.
class InterfaceComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~InterfaceComponent() = default;

    // Programs the board; 1 when it is ready.
    virtual int Initialise() = 0;
    // Stops axes, spindle and tool changer, then initialises the board if not yet done.
    virtual int Reset() = 0;
    // 1 when the safety chain is open, or has been seen open since the emergency stop was last
    // reset (everything stopped and the fault set).
    virtual int CheckEmergencyStop() = 0;
    // The operator has seen the emergency stop: a board that latches it lets go of it, if the
    // chain is closed again now.
    virtual void ResetEmergencyStop() {}
    // 1 when one of the checked limit switches is hit (fault set).
    virtual int CheckLimitSwitches(int checkX, int checkY, int checkZ) = 0;
    // Services the board once; called repeatedly during machine runs. A board that watches a
    // safety chain checks it here too.
    virtual void Poll() = 0;
    virtual void Setup() { showNothingToSetup(); }
};

// The output latches that the spindle, the turret and the standard M codes drive. Only a board
// that has them implements this; with any other board those outputs are not sent.
class OutputLatches {
public:
    virtual ~OutputLatches() = default;
    // latch 0, 1 or 2; shadow := (value & mask) | (shadow & ~mask), low byte written out.
    virtual void WriteOutputs(int port, int value, int mask) = 0;
};

} // namespace ruvize
