#pragma once

#include "machine/component_base.h"

#include <cstdint>

namespace ruvize {

// What a board may offer the components beyond the checks every board has. Each component asks
// its board for the one it needs when the board is attached; a board without it answers none,
// and the component then leaves those outputs unsent (a move that needs the timer says so).

// The output latches that the spindle, the turret and the standard M codes drive.
class OutputLatches {
public:
    virtual ~OutputLatches() = default;
    // latch 0, 1 or 2; shadow := (value & mask) | (shadow & ~mask), low byte written out.
    virtual void WriteOutputs(int port, int value, int mask) = 0;
};

// The interval timer that the DC axes and the DC spindle time their loops on.
class BoardTimer {
public:
    virtual ~BoardTimer() = default;
    // As measured when the board was initialised; 0 when it was not seen to run.
    virtual double ticksPerSecond() const = 0;
};

// The register link to a motion-controller chip.
class RegisterLink {
public:
    virtual ~RegisterLink() = default;
    virtual void WriteRegister(int reg, int value) = 0;
    virtual std::uint8_t ReadRegister(int reg) = 0;
};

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

    // The board's capabilities; none where it has no such thing.
    virtual OutputLatches *outputLatches() { return nullptr; }
    virtual const BoardTimer *boardTimer() const { return nullptr; }
    virtual RegisterLink *registerLink() { return nullptr; }
};

} // namespace ruvize
