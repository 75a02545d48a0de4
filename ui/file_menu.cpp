/*
 * Carries out the New, Open, Save and Save As steps on the program document. New and Open go
 * through askToSaveChanges first, which may save through saveProgram, and that turns to
 * saveProgramAs while the program has no path. A false result, whether from a cancelled question,
 * a cancelled dialog or a failed save, travels back up and ends the step that asked.
 */
#include "ui/file_menu.h"

#include "document/nc_program.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

#include <filesystem>

namespace ruvize {

bool FileMenu::askToSaveChanges()
{
    if (!program_.changed())
        return true;
    const MessageAnswer answer =
        messages_.show("The current NC Program has been changed.\nDo you want to save the changes?",
                       kProgramCaption, MessageIcon::Question, MessageButtons::YesNoCancel);
    if (answer == MessageAnswer::Cancel)
        return false;
    // No gives true without saving; Yes gives the result of the save, so a cancelled or failed
    // save also keeps the old program.
    return answer != MessageAnswer::Yes || saveProgram();
}

bool FileMenu::newProgram()
{
    if (!askToSaveChanges())
        return false;
    program_.reset();
    return true;
}

bool FileMenu::openProgram()
{
    // The program stays as it is until a file has been chosen and opened.
    if (!askToSaveChanges())
        return false;
    FileDialogRequest request;
    request.title = "Select the RU Vize program to open";
    request.filterName = "RU Vize programs";
    request.filterPattern = "*.NCM";
    request.defaultExtension = "NCT";
    request.initialDirectory = currentDirectory();
    request.mustExist = true;
    const std::optional<ChosenFile> chosen = dialogs_.openFile(request);
    if (!chosen)
        return false;
    return program_.openProgramFile(chosen->path, chosen->name);
}

bool FileMenu::saveProgram()
{
    if (program_.path().empty())
        return saveProgramAs();
    return program_.saveProgram();
}

bool FileMenu::saveProgramAs()
{
    FileDialogRequest request;
    request.title = "Select the RU Vize program name to save as.";
    request.filterName = "RU Vize programs";
    request.filterPattern = "*.ncm";
    request.defaultExtension = "NCM";
    request.initialDirectory = currentDirectory();
    request.initialFile = program_.title();
    // A recovered program goes back to its file only once the operator has seen and
    // confirmed the name.
    if (const std::filesystem::path proposed = program_.proposedPath(); !proposed.empty()) {
        // A proposed path replaces both defaults set above: "jobs/part.ncm" gives the directory
        // "jobs" and the file name "part.ncm".
        request.initialDirectory = proposed.parent_path().string();
        request.initialFile = proposed.filename().string();
    }
    request.mustExist = true;
    request.confirmOverwrite = true;
    const std::optional<ChosenFile> chosen = dialogs_.saveFile(request);
    if (!chosen)
        return false;
    // saveProgram takes no name, so the chosen file has to be set before it runs.
    program_.setFile(chosen->path, chosen->name);
    return program_.saveProgram();
}

std::string currentDirectory()
{
    // With an error code current_path does not throw; a directory that cannot be read becomes ".".
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string(".") : directory.string();
}

} // namespace ruvize
