/*
 * Keeps dialog templates in one map keyed by name and builds the control records that go into
 * them. Registration copies a template into the map, and lookup hands back a pointer to the stored
 * copy.
 */
#include "ui/dialogs/dialog_templates.h"

#include <map>

namespace ruvize {

namespace {

std::map<std::string, DialogTemplate> &templates()
{
    // Built on first use, so a registration made during static initialization already finds a map.
    static std::map<std::string, DialogTemplate> all;
    return all;
}

} // namespace

void registerDialogTemplate(const DialogTemplate &dialogTemplate)
{
    templates()[dialogTemplate.name] = dialogTemplate;
}

const DialogTemplate *findDialogTemplate(const std::string &name)
{
    auto found = templates().find(name);
    // Map nodes stay put as others are added, so the pointer remains usable; registering the same
    // name again changes what it points to.
    return found == templates().end() ? nullptr : &found->second;
}

DialogControl label(const std::string &text, int x, int y, int width, int height)
{
    return {ControlKind::Label, -1, text, x, y, width, height};
}

DialogControl control(ControlKind kind, int id, const std::string &text, int x, int y, int width,
                      int height)
{
    return {kind, id, text, x, y, width, height};
}

void addOkCancel(DialogTemplate &dialogTemplate, int x, int y)
{
    dialogTemplate.controls.push_back(
        control(ControlKind::DefaultButton, kOkId, "OK", x, y, 80, 26));
    dialogTemplate.controls.push_back(
        control(ControlKind::PushButton, kCancelId, "Cancel", x + 90, y, 80, 26));
}

void addSpinEdit(DialogTemplate &dialogTemplate, int id, int x, int y, int width)
{
    dialogTemplate.controls.push_back(control(ControlKind::Edit, id, "", x, y, width, 24));
    dialogTemplate.controls.push_back(
        control(ControlKind::SpinBar, id + 1000, "", x + width, y, 18, 24));
}

} // namespace ruvize
