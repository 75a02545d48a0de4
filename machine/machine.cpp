#include "machine/machine.h"

#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace ruvize {

Machine::Machine(Clock &clock, PortIo &ports, MessageBoxes &messages, const Settings &settings,
                 const ComponentFactory &factory)
    : operatorStop_(clock),
      servoRealtime_(settings), context_{fault_,          clock,         ports,   messages,
                                         configuration_,  settings,      nullptr, operatorStop_,
                                         tuningWarnings_, servoRealtime_},
      factory_(factory)
{
    configure(ComponentSelection{kNoComponent, kNoComponent, kNoComponent, kNoComponent,
                                 kNoComponent, kNoComponent});
}

void Machine::configureFromSettings()
{
    configure(readStoredSelection(context_.settings));
    setSimulationSpeed(context_.settings.readSimulationSpeed());
}

void Machine::configure(const ComponentSelection &selection)
{
    configuration_.assemble(selection, factory_, context_);
}

void Machine::setSimulationSpeed(double speed)
{
    // A damaged setting must not stall the animation (0 or less) or skip it wildly.
    if (!std::isfinite(speed))
        speed = 0.2;
    simulationSpeed_ = std::clamp(speed, 0.00001, kFullSimulationSpeed);
}

} // namespace ruvize
