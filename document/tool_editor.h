#pragma once

namespace ruvize {

// Opens the Tools dialog at a tool (1 to 8). The interpreter (on a T word naming an undefined
// tool) and the wizards hold this interface, so they need no window code; the caller goes on
// after the dialog closes, whatever the operator chose.
class ToolEditor {
public:
    virtual ~ToolEditor() = default;
    virtual void editTools(int startIndex) = 0;
};

} // namespace ruvize
