/*
 * Turns a key press into a delivered position, a step of the canvas cursor or a request to stop.
 * The panel and the dialog hold program units, while the application and the cursor take
 * millimetres, so values are multiplied by shownPerMillimetre to be shown and divided by it when
 * read back.
 */
#include "ui/commands/coordinate_entry.h"

#include "document/nc_program.h"
#include "ui/canvas/simulation_window.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/shell/application.h"

namespace ruvize {
namespace {

constexpr const char *kCoordinateTemplate = "COORDINATE_DIALOG";

void registerCoordinateTemplate()
{
    DialogTemplate t{kCoordinateTemplate, "Coordinate entry", 220, 150, {}};
    const char *names[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
        t.controls.push_back(label(names[i], 14, 18 + 32 * i, 30));
        // The ids 100 to 102 must match those enterCoordinates binds its fields to.
        addSpinEdit(t, 100 + i, 50, 14 + 32 * i, 110);
    }
    addOkCancel(t, 20, 112);
    registerDialogTemplate(t);
}

void deliver(Application &app, double x, double y, double z)
{
    app.deliverPoint({x, y, z});
}

void enterCoordinates(CommandContext &context, double shownPerMillimetre)
{
    registerCoordinateTemplate();
    Application &app = context.application;
    const Point3 &last = app.lastPoint();
    double values[3] = {last.x * shownPerMillimetre, last.y * shownPerMillimetre,
                        last.z * shownPerMillimetre};
    Dialog dialog(kCoordinateTemplate);
    for (int i = 0; i < 3; ++i) {
        RealField &field = dialog.addField<RealField>(100 + i, values[i]);
        dialog.addField<SpinField>(1100 + i, field);
    }
    // The entry is read back from values and returned to millimetres: in an inch program a last X
    // of 25.4 is offered as 1, and typing 2 delivers 50.8.
    if (dialog.run(context.dialogs) == kOkId)
        deliver(app, values[0] / shownPerMillimetre, values[1] / shownPerMillimetre,
                values[2] / shownPerMillimetre);
    else
        app.requestStop();
}

} // namespace

void handleCoordinateKey(CommandContext &context, const KeyPress &key)
{
    Application &app = context.application;
    const double shownPerMillimetre =
        context.program.units() == Units::Inches ? kInchesPerMillimetre : 1.0;
    SimulationWindow *canvas = app.simulation();
    switch (key.key) {
    case Key::Escape:
        app.requestStop();
        return;
    case Key::Enter:
        // Without a simulation window there is no panel to read, and Enter does nothing.
        if (canvas) {
            const StatusPanel &panel = canvas->statusPanel();
            deliver(app, panel.shownX() / shownPerMillimetre, panel.shownY() / shownPerMillimetre,
                    panel.shownZ() / shownPerMillimetre);
        }
        return;
    case Key::Left:
    case Key::Right:
    case Key::Down:
    case Key::Up: {
        const double step = context.program.gridSpacing();
        // With no canvas or a zero grid the arrows are ignored; they do not fall through to the
        // dialog.
        if (!canvas || step == 0.0)
            return;
        const StatusPanel &panel = canvas->statusPanel();
        // The position goes back to millimetres before the step is added, so the grid spacing
        // counts as millimetres in inch programs too.
        double x = panel.shownX() / shownPerMillimetre;
        double y = panel.shownY() / shownPerMillimetre;
        const double z = panel.shownZ() / shownPerMillimetre;
        if (key.key == Key::Left)
            x -= step;
        else if (key.key == Key::Right)
            x += step;
        else if (key.key == Key::Down)
            y -= step;
        else
            y += step;
        // An arrow key only moves the cursor and delivers nothing; that takes Enter or the dialog.
        canvas->moveCursorTo(x, y, z);
        return;
    }
    default:
        enterCoordinates(context, shownPerMillimetre);
        return;
    }
}

} // namespace ruvize
