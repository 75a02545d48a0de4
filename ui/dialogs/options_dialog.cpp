/*
 * Lets the user change the simulation speed and the colour set and applies both when OK is
 * pressed. The template is registered before the Dialog that names it, and the fields work on
 * local copies, so every other result returns before the settings or the caller's speed are
 * touched. editOptions runs the same dialog on a copy of its speed and limits the answer before
 * handing it back.
 */
#include "settings/settings.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/dialogs/option_dialogs.h"
#include "ui/shell/document_windows.h"

namespace ruvize {

namespace {

constexpr const char *kOptionsTemplate = "OPTIONS_DIALOG";

void registerOptionsTemplate()
{
    DialogTemplate t{kOptionsTemplate, "Program options", 280, 160, {}};
    t.controls.push_back(label("Simulation speed", 14, 18, 110));
    addSpinEdit(t, 100, 130, 14, 80);
    t.controls.push_back(label("%", 232, 18, 20));
    t.controls.push_back(control(ControlKind::GroupBox, -1, "Colours", 14, 48, 252, 60));
    t.controls.push_back(control(ControlKind::RadioButton, 101, "Traditional", 26, 72, 110, 22));
    t.controls.push_back(control(ControlKind::RadioButton, 102, "Windows", 146, 72, 110, 22));
    addOkCancel(t, 50, 122);
    registerDialogTemplate(t);
}

} // namespace

int runOptionsDialog(DialogHost &host, Settings &settings, double &speedFraction,
                     RefreshView *simulation, DialogWindow *owner)
{
    registerOptionsTemplate();
    // The field works in per cent: a fraction of 0.25 is shown as 25 and divided back to 0.25
    // after OK.
    double percent = speedFraction * 100.0;
    const ColourSet before = settings.colourSet();
    std::int16_t colourSet = static_cast<std::int16_t>(before);

    Dialog dialog(kOptionsTemplate);
    RealField &speed = dialog.addField<RealField>(100, percent, 1.0, 0.001, 100.0);
    dialog.addField<SpinField>(1100, speed);
    // Both buttons share one variable, which counts from the first id of the group: 0 for button
    // 101, 1 for 102.
    dialog.addField<RadioField>(101, colourSet, 101, 102);
    dialog.addField<RadioField>(102, colourSet, 101, 102);

    int result = dialog.run(host, owner);
    if (result != kOkId)
        return result;
    speedFraction = percent / 100.0;
    const ColourSet chosen = colourSet == 0 ? ColourSet::Traditional : ColourSet::Windows;
    settings.setColourSet(chosen);
    // Compared with the set read before the dialog ran, since the settings already hold the new
    // one here.
    if (chosen != before && simulation)
        simulation->refresh();
    settings.writeColourSet(chosen);
    settings.writeSimulationSpeed(speedFraction);
    return result;
}

int editOptions(DialogHost &host, Settings &settings, double &simulationSpeed,
                RefreshView *simulation, DialogWindow *owner)
{
    double speed = simulationSpeed;
    int result = runOptionsDialog(host, settings, speed, simulation, owner);
    if (result == kOkId)
        simulationSpeed = clampedSimulationSpeed(speed);
    return result;
}

} // namespace ruvize
