#pragma once

#include "machine/tool_changer_component.h"

namespace ruvize {

// "Manual": the operator changes the tool by hand when asked. The tool asked for is recorded,
// so the read-outs and the run know what is in the spindle.
class ManualToolChanger final : public ToolChangerComponent {
public:
    using ToolChangerComponent::ToolChangerComponent;

    int Initialise() override { return 0; }
    int ChangeTool(int tool) override;
    int CurrentTool() override { return currentTool_; }
    void Stop() override {}
    void AttachInterface(InterfaceComponent *board) override { board_ = board; }

private:
    InterfaceComponent *board_ = nullptr;
    int currentTool_ = 0;
};

} // namespace ruvize
