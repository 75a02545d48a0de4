/*
 * Lets the user choose a component for each slot and rebuilds the machine from the choice. The
 * combos work on indexes into lists of names from the factory; after OK the password is checked,
 * and the indexes are turned back into names, stored and applied. Until the password is accepted
 * the choice lives in local variables alone, so Cancel or a refusal leaves settings and components
 * as they were.
 */
#include "ui/dialogs/configure_dialog.h"

#include "machine/component_setup.h"
#include "machine/machine.h"
#include "machine/update_password.h"
#include "platform/message_box.h"
#include "platform/secret_memory.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"

#include <algorithm>

namespace ruvize {
namespace {

constexpr const char *kConfigureTemplate = "Configure_dialog";
constexpr int kPasswordId = 101;
// The combos take consecutive ids from here, one per slot: slot 3 has 105.
constexpr int kFirstComboId = 102;

// Indexed by slot number, so the order must be that of ComponentSlot.
constexpr const char *kSlotLabels[kComponentSlotCount] = {"Interface", "Axes",         "Spindle",
                                                          "Pendant",   "Tool changer", "M codes"};

void registerConfigureTemplate()
{
    DialogTemplate t{kConfigureTemplate, "Configure machine", 400, 290, {}};
    t.controls.push_back(label("Update password", 14, 18, 120));
    t.controls.push_back(control(ControlKind::PasswordEdit, kPasswordId, "", 140, 14, 240, 24));
    for (int slot = 0; slot < kComponentSlotCount; ++slot) {
        // Rows are 32 apart: slot 0 is at 52 and slot 5 at 212, which ends at 238, above the
        // buttons at 250.
        const int y = 52 + slot * 32;
        t.controls.push_back(label(kSlotLabels[slot], 14, y + 4, 120));
        t.controls.push_back(
            control(ControlKind::ComboBox, kFirstComboId + slot, "", 140, y, 240, 26));
    }
    addOkCancel(t, 210, 250);
    registerDialogTemplate(t);
}

// Answers -1 for a name that is not in the list, such as a stored component the factory does not
// offer.
std::int16_t indexOf(const std::vector<std::string> &names, const std::string &name)
{
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<std::int16_t>(found - names.begin());
}

} // namespace

int runConfigureDialog(DialogHost &host, Machine &machine, MessageBoxes &messages)
{
    registerConfigureTemplate();
    const ComponentSelection stored = readStoredSelection(machine.settings());
    std::vector<std::string> choices[kComponentSlotCount];
    // The fields refer to these indexes and OK writes through them, so they must live as long as
    // the dialog runs.
    std::int16_t chosen[kComponentSlotCount];
    // Both guards stand before the dialog runs, so they are in force by the time a password is
    // typed.
    const CoreDumpsOff noCoreDumps;
    std::string password;
    const WipedOnExit wipe(password);

    Dialog dialog(kConfigureTemplate);
    dialog.addField<PasswordField>(kPasswordId, password);
    for (int slot = 0; slot < kComponentSlotCount; ++slot) {
        choices[slot] = machine.factory().choiceNames(static_cast<ComponentSlot>(slot));
        chosen[slot] = indexOf(choices[slot], stored[slot]);
        dialog.addField<ChoiceField>(kFirstComboId + slot, choices[slot], IntegerRef(chosen[slot]));
    }
    if (dialog.run(host) != kOkId)
        return 0;
    // A null answer means accepted; otherwise it is the text to show. The check must stay ahead of
    // storeSelection() and configure().
    if (const char *refusal = updatePasswordRefusal(machine.settings(), password)) {
        messages.inform(refusal, MessageIcon::Error);
        return 0;
    }
    ComponentSelection selection;
    for (int slot = 0; slot < kComponentSlotCount; ++slot)
        selection[slot] = choices[slot][chosen[slot]];
    storeSelection(machine.settings(), selection);
    machine.configure(selection);
    return 1;
}

} // namespace ruvize
