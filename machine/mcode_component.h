#pragma once

#include "machine/component_base.h"

namespace ruvize {

class InterfaceComponent;

// The outputs behind the M codes (coolant, air chuck).
class MCodeComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~MCodeComponent() = default;

    virtual void DoMCode(int code) = 0;
    virtual void AttachInterface(InterfaceComponent *board) = 0;
    virtual void Setup() { showNothingToSetup(); }
};

} // namespace ruvize
