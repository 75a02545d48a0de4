/*
 * Asks how a stepped run should go on and turns the id of the button that ended the dialog into an
 * answer. Each question registers the template and builds a new Dialog, so nothing is carried over
 * from one question to the next.
 */
#include "ui/dialogs/single_step_dialog.h"

#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"

namespace ruvize {

namespace {

constexpr const char *kSingleStepTemplate = "SingleStep_dialog";
constexpr int kNextId = 100;
constexpr int kRunId = 101;

void registerSingleStepTemplate()
{
    DialogTemplate t{kSingleStepTemplate, "Single step", 290, 56, {}};
    t.controls.push_back(control(ControlKind::DefaultButton, kNextId, "Next", 10, 15, 80, 26));
    t.controls.push_back(control(ControlKind::PushButton, kRunId, "Run", 100, 15, 80, 26));
    t.controls.push_back(control(ControlKind::PushButton, kCancelId, "Cancel", 190, 15, 80, 26));
    registerDialogTemplate(t);
}

} // namespace

SingleStepAnswer FrameworkSingleStepDialog::ask()
{
    registerSingleStepTemplate();
    Dialog dialog(kSingleStepTemplate);
    dialog.addField<ButtonField>(kNextId);
    dialog.addField<ButtonField>(kRunId);
    // Cancel is the default branch, so a result that is neither button's id can never let the run
    // go on.
    switch (dialog.run(host_)) {
    case kNextId:
        return SingleStepAnswer::Next;
    case kRunId:
        return SingleStepAnswer::Run;
    default:
        return SingleStepAnswer::Cancel;
    }
}

} // namespace ruvize
