/*
 * Lets the user edit a program's grid spacing and visibility. The dialog works on local copies,
 * and the program is changed, marked and announced only after OK.
 */
#include "document/nc_program.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/dialogs/option_dialogs.h"

namespace ruvize {

namespace {

constexpr const char *kGridTemplate = "GRID_DIALOG";

void registerGridTemplate()
{
    DialogTemplate t{kGridTemplate, "Grid", 240, 120, {}};
    t.controls.push_back(label("Spacing", 14, 18, 80));
    addSpinEdit(t, 100, 100, 14, 90);
    t.controls.push_back(control(ControlKind::CheckBox, 101, "Draw", 14, 48, 100, 22));
    addOkCancel(t, 30, 84);
    registerDialogTemplate(t);
}

} // namespace

int editGrid(DialogHost &host, NcProgram &program, DialogWindow *owner)
{
    registerGridTemplate();
    // One factor multiplies on the way in and divides on the way out, so the program keeps its own
    // unit whichever is shown.
    const double shownPerMillimetre = program.units() == Units::Inches ? kInchesPerMillimetre : 1.0;
    double spacing = program.gridSpacing() * shownPerMillimetre;
    bool visible = program.gridVisible();

    Dialog dialog(kGridTemplate);
    RealField &field = dialog.addField<RealField>(100, spacing);
    // The dialog owns binders through pointers, so this reference survives later additions to its
    // list.
    dialog.addField<SpinField>(1100, field);
    dialog.addField<CheckField>(101, IntegerRef(visible));

    int result = dialog.run(host, owner);
    // Cancel and a failed template load both return here, before the program is touched.
    if (result != kOkId)
        return result;
    program.setGridSpacing(spacing / shownPerMillimetre);
    program.setGridVisible(visible);
    // The grid is saved with the program: a change must not be lost without the save
    // question, whether or not the canvas is open.
    program.markChanged();
    program.announceGridChanged();
    return result;
}

} // namespace ruvize
