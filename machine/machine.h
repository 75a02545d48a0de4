#pragma once

#include "machine/machine_configuration.h"
#include "machine/machine_context.h"
#include "machine/machine_fault.h"
#include "machine/operator_stop.h"
#include "machine/servo_realtime.h"
#include "machine/tuning_setting.h"

namespace ruvize {

class Clock;
class MessageBoxes;
class PortIo;
class Settings;

// The one machine object: the six components and the shared fault.
class Machine {
public:
    // The settings are the run's; the machine reads and stores its selection and tuning there.
    Machine(Clock &clock, PortIo &ports, MessageBoxes &messages, const Settings &settings,
            const ComponentFactory &factory = ComponentFactory::standard());
    Machine(const Machine &) = delete;
    Machine &operator=(const Machine &) = delete;

    // Start-up: the stored selection from zezerizo.ini.
    void configureFromSettings();
    // Installs the named components (unknown names give "None"); nothing is stored.
    void configure(const ComponentSelection &selection);

    MachineFault &fault() { return fault_; }
    MachineConfiguration &components() { return configuration_; }
    MachineContext &context() { return context_; }
    Clock &clock() { return context_.clock; }
    const Settings &settings() const { return context_.settings; }
    // Where the components' Setup shows its dialog (the windowed program installs one).
    void setSetupDialogs(SetupDialogs *dialogs) { context_.setupDialogs = dialogs; }
    const ComponentFactory &factory() const { return factory_; }
    // Escape during a machine run stops it as the emergency stop does.
    OperatorStop &operatorStop() { return operatorStop_; }
    // The busy loops' real-time priority (on a real board) and their lateness watch.
    ServoRealtime &servoRealtime() { return servoRealtime_; }

private:
    MachineFault fault_;
    TuningWarnings tuningWarnings_;
    OperatorStop operatorStop_;
    ServoRealtime servoRealtime_;
    MachineConfiguration configuration_;
    MachineContext context_;
    const ComponentFactory &factory_;
};

} // namespace ruvize
