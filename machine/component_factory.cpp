/*
 * Builds the lists of component choices for the six slots. The constructor enters the null
 * components and the standard pendant and M codes; standard() adds the hardware ones on top and
 * keeps the result for the whole program. choiceNames() maps a slot to its list.
 */
#include "machine/component_factory.h"

#include "machine/null_components.h"
#include "machine/standard_mcodes.h"
#include "machine/standard_pendant.h"

namespace ruvize {

// Declared here because no included header needs to offer it; the signature must match the
// definition, or linking fails.
void addBuiltinHardwareComponents(ComponentFactory &factory);

ComponentFactory::ComponentFactory()
{
    // Added first in each slot, since names() keeps the order of registration and "None" is to
    // head the list.
    interfaces.add(kNoComponent, creatorOf<NullInterface, InterfaceComponent>());
    axes.add(kNoComponent, creatorOf<NullAxes, AxesComponent>());
    spindles.add(kNoComponent, creatorOf<NullSpindle, SpindleComponent>());
    pendants.add(kNoComponent, creatorOf<NullPendant, PendantComponent>());
    pendants.add("Standard pendant", creatorOf<StandardPendant, PendantComponent>());
    toolChangers.add(kNoComponent, creatorOf<NullToolChanger, ToolChangerComponent>());
    mCodes.add(kNoComponent, creatorOf<NullMCodes, MCodeComponent>());
    mCodes.add("Standard M codes", creatorOf<StandardMCodes, MCodeComponent>());
}

const ComponentFactory &ComponentFactory::standard()
{
    // Built once, on the first call, and complete before any caller sees it; later calls return
    // the same object.
    static const ComponentFactory factory = [] {
        ComponentFactory built;
        addBuiltinHardwareComponents(built);
        return built;
    }();
    return factory;
}

std::vector<std::string> ComponentFactory::choiceNames(ComponentSlot slot) const
{
    switch (slot) {
    case ComponentSlot::Interface:
        return interfaces.names();
    case ComponentSlot::Axes:
        return axes.names();
    case ComponentSlot::Spindle:
        return spindles.names();
    case ComponentSlot::Pendant:
        return pendants.names();
    case ComponentSlot::ToolChanger:
        return toolChangers.names();
    case ComponentSlot::MCodes:
        return mCodes.names();
    }
    // Reached only by a value outside the enumerators, which yields an empty list.
    return {};
}

} // namespace ruvize
