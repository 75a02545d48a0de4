#pragma once

#include "ui/commands/wizard_dialogs.h"
#include "ui/editor/locate.h"
#include "ui/shell/toolbar.h"

#include <string>
#include <vector>

namespace ruvize {

// The ten commands of the wizard toolbar. Each is a command (see locate.h) that inserts its
// lines with the program's insertLine below the editor's caret, one after another, so that
// Undo takes them back line by line; with the editor closed nothing is inserted. Those that
// ask for positions loop until their first prompt fails.
class WizardTools {
public:
    explicit WizardTools(CommandContext &context) : context_(context) {}

    void initialize();
    void terminate();
    void toolChange();
    void rapid();
    void feed();
    void contour();
    void pocket();
    void drill();
    void comment();
    void programmedHalt();

    const WizardMemory &memory() const { return memory_; }

    // The wizard toolbar's buttons, in order, each posting one of the commands above.
    std::vector<ToolbarButton> buttons();

private:
    void insert(const std::vector<std::string> &lines);
    // Opens the Tools dialog at a tool that is not defined yet.
    void defineIfUnused(int tool);
    void rectangularPockets(const PocketChoice &choice, const WizardUnits &units);
    void circularPockets(const PocketChoice &choice, const WizardUnits &units);
    void triangularPockets(const PocketChoice &choice, const WizardUnits &units);
    Locator &locator() { return context_.locator; }

    CommandContext &context_;
    WizardMemory memory_;
};

} // namespace ruvize
