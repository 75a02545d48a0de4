#pragma once

#include "interpreter/run_displays.h"
#include "platform/dialog_host.h"

namespace ruvize {

class NcProgram;
class ToolTable;

// The Tools dialog over a working copy of the table, showing the tool of startIndex first;
// lengths are shown and typed in the given units. OK replaces the
// table with the working copy; anything else leaves it as it was. Answers the dialog's result.
[[nodiscard]] int runToolsDialog(DialogHost &host, ToolTable &table, Units units, int startIndex,
                                 DialogWindow *owner = nullptr);

// The same on the program's tools in the program's units. A table that OK really changed
// marks the program changed, since the tools are saved with it.
int editTools(DialogHost &host, NcProgram &program, int startIndex, DialogWindow *owner = nullptr);

// The Tools dialog for callers that only know ToolEditor (interpreter, wizards).
class DialogToolEditor final : public ToolEditor {
public:
    DialogToolEditor(DialogHost &host, NcProgram &program) : host_(host), program_(program) {}
    void editTools(int startIndex) override;

private:
    DialogHost &host_;
    NcProgram &program_;
};

} // namespace ruvize
