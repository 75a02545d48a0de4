/*
 * Ties the components to the services they share: the constructor builds the context out of
 * references to its own members and arguments, and configure passes that context to the
 * configuration, which fills the six slots.
 */
#include "machine/machine.h"

#include "settings/settings.h"

namespace ruvize {

Machine::Machine(Clock &clock, PortIo &ports, MessageBoxes &messages, const Settings &settings,
                 const ComponentFactory &factory)
    : operatorStop_(clock),
      servoRealtime_(settings), context_{fault_,          clock,         ports,   messages,
                                         configuration_,  settings,      nullptr, operatorStop_,
                                         tuningWarnings_, servoRealtime_},
      factory_(factory)
{
    // The configuration's accessors dereference their slots unchecked, so "None" components go in
    // before anyone can call them.
    configure(ComponentSelection{kNoComponent, kNoComponent, kNoComponent, kNoComponent,
                                 kNoComponent, kNoComponent});
}

void Machine::configureFromSettings()
{
    configure(readStoredSelection(context_.settings));
}

void Machine::configure(const ComponentSelection &selection)
{
    configuration_.assemble(selection, factory_, context_);
}

} // namespace ruvize
