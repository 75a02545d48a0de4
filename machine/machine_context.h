#pragma once

namespace ruvize {

class Clock;
class MachineDrives;
class MachineFault;
class MessageBoxes;
class OperatorStop;
class PortIo;
class ServoRealtime;
class SetupDialogs;
class Settings;
class TuningWarnings;

// What every component may reach of the one machine object: the shared fault, the clock of
// its busy loops, the port space of the boards, message boxes and dialogs for its setup, the
// settings its tuning is stored in, and the operations that span the other components (the
// interface's Reset stops the drives, the M codes stop the axes, and so on).
struct MachineContext {
    MachineFault &fault;
    Clock &clock;
    PortIo &ports;
    MessageBoxes &messages;
    MachineDrives &drives;
    const Settings &settings;
    // The tuning dialogs of the components; none where the program shows no windows.
    SetupDialogs *setupDialogs;
    // Escape during a machine run, read with the emergency stop input.
    OperatorStop &operatorStop;
    // The damaged tuning values already reported in this run.
    TuningWarnings &tuningWarnings;
    // Real-time priority and the lateness watch of the busy loops.
    ServoRealtime &servoRealtime;
};

} // namespace ruvize
