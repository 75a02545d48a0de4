#include "machine/component_factory.h"

namespace ruvize {

// The hardware implementations, in the list order of their slots. Add each new component
// here with one line, e.g.
//   factory.interfaces.add("Standard DC control", creatorOf<StandardDcInterface,
//                                                           InterfaceComponent>());
void addBuiltinHardwareComponents(ComponentFactory & /*factory*/) {}

} // namespace ruvize
