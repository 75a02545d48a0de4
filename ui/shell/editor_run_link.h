#pragma once

#include "interpreter/run_displays.h"
#include "ui/editor/editor_window.h"
#include "ui/shell/application.h"

namespace ruvize {

// The run's view of the editor, whichever editor is open when the run asks: its current line
// is where the "from current line" modes start, and each executed line is shown selected.
class EditorRunLink final : public RunEditorLink {
public:
    explicit EditorRunLink(Application &application) : application_(application) {}

    std::size_t caretLine() override
    {
        return application_.editor()
                   ? static_cast<std::size_t>(application_.editor()->currentLine())
                   : 0;
    }
    void markExecuting(std::size_t line) override { show(line); }
    void selectLine(std::size_t line) override { show(line); }

private:
    void show(std::size_t line)
    {
        if (application_.editor())
            application_.editor()->showRunLine(static_cast<int>(line));
    }

    Application &application_;
};

} // namespace ruvize
