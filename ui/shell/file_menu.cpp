#include "ui/shell/file_menu.h"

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
    // The program writes *.ncm; files named in capitals are opened as well. A bare name is
    // one of the program's files.
    request.filterPattern = "*.ncm;*.NCM";
    request.defaultExtension = "ncm";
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
    return saveToFile();
}

bool FileMenu::confirmOverwriteOfChangedFile()
{
    if (!program_.fileChangedOnDisk())
        return true;
    const MessageAnswer answer = messages_.show(
        "The RU Vize program '" + program_.path() +
            "' was changed on disk since it was opened or last saved here (by another program, "
            "or RU Vize running twice).\nDo you want to overwrite it with this program?\n\n"
            "Cancel keeps the file on disk as it is; this program stays unsaved, and File > "
            "Save As can save it under another name.",
        kProgramCaption, MessageIcon::Warning, MessageButtons::OverwriteCancel);
    return answer == MessageAnswer::Yes;
}

bool FileMenu::saveToFile()
{
    if (!confirmOverwriteOfChangedFile())
        return false;
    const SaveResult result = program_.saveProgram();
    for (const SaveMessage &message : result.messages)
        messages_.inform(message.text, message.icon);
    return result.saved();
}

bool FileMenu::saveProgramAs()
{
    FileDialogRequest request;
    request.title = "Select the RU Vize program name to save as.";
    request.filterName = "RU Vize programs";
    request.filterPattern = "*.ncm";
    // Lower case, as the file type, the manual and the verbs name the program's files.
    request.defaultExtension = "ncm";
    request.initialDirectory = currentDirectory();
    request.initialFile = program_.title();
    // A recovered program goes back to its file only once the operator has seen and
    // confirmed the name.
    if (const std::filesystem::path proposed = program_.proposedPath(); !proposed.empty()) {
        request.initialDirectory = proposed.parent_path().string();
        request.initialFile = proposed.filename().string();
    }
    request.mustExist = true;
    request.confirmOverwrite = true;
    const std::optional<ChosenFile> chosen = dialogs_.saveFile(request);
    if (!chosen)
        return false;
    program_.setFile(chosen->path, chosen->name);
    return saveToFile();
}

std::string currentDirectory()
{
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    return error ? std::string(".") : directory.string();
}

} // namespace ruvize
