/*
 * Builds a component's setup dialog from a form description and runs it. setupTemplate() lays the
 * form out from top to bottom, with y as the running position; run() registers that template under
 * the form's name and binds a field to each edit by its control id. The edits work on the
 * component's own variables, which are written on OK, while the password is handed back to the
 * caller to judge.
 */
#include "ui/dialogs/component_setup_dialogs.h"

#include "platform/secret_memory.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"

#include <algorithm>

namespace ruvize {
namespace {

constexpr int kLeft = 14;
constexpr int kLabelWidth = 170;
constexpr int kEditWidth = 76;
constexpr int kColumnWidth = kEditWidth + 26;
constexpr int kRowHeight = 30;
constexpr int kGroupIndent = 10;

} // namespace

DialogTemplate setupTemplate(const SetupForm &form)
{
    DialogTemplate t{form.templateName, form.caption, 0, 0, {}};
    std::size_t widestRow = 1;
    for (const SetupRow &row : form.rows)
        widestRow = std::max(widestRow, row.values.size());
    const int editsLeft = kLeft + kGroupIndent + kLabelWidth;
    // The widest row sets the width for all. With three edits that is 194 + 3 * 102 + 14 = 514.
    const int width = editsLeft + static_cast<int>(widestRow) * kColumnWidth + kLeft;

    int y = 14;
    t.controls.push_back(label("Update password", kLeft, y + 4, kLabelWidth));
    t.controls.push_back(
        control(ControlKind::PasswordEdit, form.passwordId, "", editsLeft, y, kEditWidth * 2, 24));
    y += kRowHeight + 6;

    std::string group;
    int groupTop = 0;
    // The frame is added when its group ends, since its height is not known earlier. A group of
    // two rows moves y by 20 + 2 * 30 = 80 and gets a frame 84 high.
    auto closeGroup = [&] {
        if (group.empty())
            return;
        t.controls.push_back(control(ControlKind::GroupBox, -1, group, kLeft - 6, groupTop,
                                     width - 2 * (kLeft - 6), y - groupTop + 4));
        y += 12;
        group.clear();
    };
    for (const SetupRow &row : form.rows) {
        // Only neighbouring rows share a frame: a group name that comes back after another group
        // opens a second frame.
        if (row.group != group) {
            closeGroup();
            if (!row.group.empty()) {
                group = row.group;
                groupTop = y;
                y += 20;
            }
        }
        // The label starts further in and is narrower by the same amount, so it still ends at 184
        // and the edits stay in line.
        const int indent = group.empty() ? 0 : kGroupIndent;
        t.controls.push_back(label(row.label, kLeft + indent, y + 4, kLabelWidth - indent));
        for (std::size_t column = 0; column < row.values.size(); ++column)
            addSpinEdit(t, row.values[column].controlId,
                        editsLeft + static_cast<int>(column) * kColumnWidth, y, kEditWidth);
        y += kRowHeight;
    }
    // No row follows the last group to close it, so it is closed here, before the buttons are
    // placed.
    closeGroup();
    addOkCancel(t, width - 190, y + 8);
    t.width = width;
    t.height = y + 48;
    return t;
}

std::optional<std::string> FrameworkSetupDialogs::run(const SetupForm &form)
{
    // Must come before dialog.run(), which looks the template up by name.
    registerDialogTemplate(setupTemplate(form));
    Dialog dialog(form.templateName);
    std::string password;
    // What is left here once the answer is made from it.
    const WipedOnExit wipe(password);
    dialog.addField<PasswordField>(form.passwordId, password);
    for (const SetupRow &row : form.rows) {
        for (const SetupValue &value : row.values) {
            FieldBinder *edit = nullptr;
            // A value points to a real or to an integer; one with neither gets no field.
            if (value.real)
                edit = &dialog.addField<RealField>(value.controlId, *value.real, 1.0, value.minimum,
                                                   value.maximum);
            else if (value.integer)
                edit = &dialog.addField<IntegerField>(value.controlId, IntegerRef(*value.integer),
                                                      static_cast<std::int32_t>(value.minimum),
                                                      static_cast<std::int32_t>(value.maximum));
            // The spin control works on the edit just added and has its id plus 1000: edit 105
            // goes with spin 1105.
            if (edit)
                dialog.addField<SpinField>(value.controlId + 1000, *edit);
        }
    }
    // Any other code means that OK stored nothing, so the component's values are unchanged.
    if (dialog.run(host_) != kOkId)
        return std::nullopt;
    return password;
}

} // namespace ruvize
