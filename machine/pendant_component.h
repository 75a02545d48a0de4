#pragma once

#include "machine/component_base.h"

namespace ruvize {

class InterfaceComponent;

// The hand pendant: a few buttons read as bits.
class PendantComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~PendantComponent() = default;

    virtual int ReadButtons() = 0;
    virtual void AttachInterface(InterfaceComponent *board) = 0;
    virtual void Setup() { showNothingToSetup(); }
};

} // namespace ruvize
