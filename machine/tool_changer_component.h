#pragma once

#include "machine/component_base.h"

#include <string>

namespace ruvize {

class InterfaceComponent;

// The tool changer. Statuses are 0 for success; the turret steps have do-nothing defaults so a
// manual changer only implements what it has.
class ToolChangerComponent : protected ComponentBase {
public:
    using ComponentBase::ComponentBase;
    virtual ~ToolChangerComponent() = default;

    virtual int Initialise() = 0;
    virtual int ChangeTool(int tool) = 0;
    virtual int CurrentTool() = 0;
    virtual void NextPosition() {}
    virtual void PreviousPosition() {}
    virtual void Stop() = 0;
    virtual int ArmIn() { return 0; }
    virtual int ArmOut() { return 0; }
    virtual int Grab() { return 0; }
    virtual void Release() {}
    virtual void ForgetTool() {}
    virtual int IndexTo(int) { return 0; }
    virtual void AttachInterface(InterfaceComponent *board) = 0;
    virtual int IsAutomatic() { return 0; }
    // Where a changer that remembers its tool across starts keeps it; the others ignore it.
    virtual void setLastToolFile(const std::string &) {}
    // The changes carried through to the end since construction.
    virtual int completedChanges() const { return 0; }
    virtual void Setup() { showNothingToSetup(); }
};

} // namespace ruvize
