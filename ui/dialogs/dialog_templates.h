#pragma once

#include "platform/dialog_host.h"

#include <string>

namespace ruvize {

// The program's dialog templates by name. Each dialog's module registers its template before
// the dialog first runs; registering a name again replaces the template.
void registerDialogTemplate(const DialogTemplate &dialogTemplate);
// None when no template has that name.
const DialogTemplate *findDialogTemplate(const std::string &name);

// Shorthands for writing templates.
DialogControl label(const std::string &text, int x, int y, int width, int height = 14);
DialogControl control(ControlKind kind, int id, const std::string &text, int x, int y, int width,
                      int height);
// OK (default) and Cancel side by side, top left at (x, y).
void addOkCancel(DialogTemplate &dialogTemplate, int x, int y);
// An edit with its spin bar (id + 1000) immediately to its right.
void addSpinEdit(DialogTemplate &dialogTemplate, int id, int x, int y, int width);

} // namespace ruvize
