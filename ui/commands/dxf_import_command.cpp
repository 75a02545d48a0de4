/*
 * Imports a DXF drawing in steps, each of which can end the command: choose the file, read it, ask
 * for its units, then add its contents. Reading comes before the units question, so an unreadable
 * file is reported without asking for units in vain. The program's drawing is not touched until
 * importDxf runs.
 */
#include "ui/commands/dxf_import_command.h"

#include "document/dxf_import.h"
#include "document/nc_program.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/shell/file_menu.h"
#include "ui/shell/main_window.h"

namespace ruvize {
namespace {

constexpr const char *kUnitsTemplate = "IMPORTDXF_DIALOG";
constexpr int kMillimetresId = 100;
constexpr int kInchesId = 101;

void registerUnitsTemplate()
{
    DialogTemplate t{kUnitsTemplate, "Import DXF", 200, 130, {}};
    t.controls.push_back(control(ControlKind::GroupBox, -1, "Units", 14, 10, 172, 70));
    t.controls.push_back(control(ControlKind::RadioButton, kMillimetresId, "MM", 30, 34, 60, 22));
    t.controls.push_back(control(ControlKind::RadioButton, kInchesId, "Inches", 100, 34, 76, 22));
    addOkCancel(t, 10, 92);
    registerDialogTemplate(t);
}

// The units the operator chose, or none for Cancel.
std::optional<DxfUnits> askUnits(DialogHost &host)
{
    registerUnitsTemplate();
    // Holds the position of the selected button in the group, not its id. Both radio fields share
    // it and get the group's first and last id, so Inches gives 101 - 100 = 1, and the starting 0
    // stands for MM.
    std::int16_t choice = 0;
    Dialog dialog(kUnitsTemplate);
    dialog.addField<RadioField>(kMillimetresId, choice, kMillimetresId, kInchesId);
    dialog.addField<RadioField>(kInchesId, choice, kMillimetresId, kInchesId);
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    return choice == 1 ? DxfUnits::Inches : DxfUnits::Millimetres;
}

} // namespace

void importDxfCommand(NcProgram &program, FileDialogs &dialogs, DialogHost &host,
                      MainWindow *mainWindow)
{
    FileDialogRequest request;
    request.title = "Select the DXF file to import";
    request.filterName = "DXF files";
    request.filterPattern = "*.DXF";
    request.defaultExtension = "DXF";
    request.initialDirectory = currentDirectory();
    request.mustExist = true;
    const std::optional<ChosenFile> chosen = dialogs.openFile(request);
    // Cancelling the file or units dialog ends the command silently; only a failed read shows a
    // message.
    if (!chosen)
        return;
    const std::optional<std::string> text = readDxfFile(chosen->path);
    if (!text) {
        program.messages().inform("The DXF file could not be opened", MessageIcon::Error,
                                  "Import DXF");
        return;
    }
    const std::optional<DxfUnits> units = askUnits(host);
    if (!units)
        return;
    const DxfImport result = importDxf(program, *text, *units);
    // The import is complete at this point, so without a main window only the report is lost.
    if (mainWindow)
        mainWindow->showPrompt(describeDxfImport(result));
}

} // namespace ruvize
