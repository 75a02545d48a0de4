#pragma once

#include "machine/machine_context.h"

namespace ruvize {

// Shared by the six component kinds (which have no common base in their interfaces): the
// machine context and the setup that says there is nothing to set up.
class ComponentBase {
public:
    explicit ComponentBase(MachineContext &context) : context_(context) {}
    ComponentBase(const ComponentBase &) = delete;
    ComponentBase &operator=(const ComponentBase &) = delete;

protected:
    ~ComponentBase() = default;
    void showNothingToSetup();
    MachineContext &context_;
};

} // namespace ruvize
