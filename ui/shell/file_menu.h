#pragma once

#include <string>

namespace ruvize {

class FileDialogs;
class MessageBoxes;
class NcProgram;

// The File menu's conversation with the operator: it asks whether to save changes, runs the
// open and save dialogs, and then has the program document read, write or reset itself.
// The folder the file dialogs start in: the current directory ("." when it cannot be had).
std::string currentDirectory();

class FileMenu {
public:
    FileMenu(NcProgram &program, MessageBoxes &messages, FileDialogs &dialogs)
        : program_(program), messages_(messages), dialogs_(dialogs)
    {
    }

    // File > New: resets to a new "Untitled" program, first asking to save changes. False if
    // the operator cancelled or the requested save failed.
    [[nodiscard]] bool newProgram();
    // File > Open: true when a program was loaded. The save question comes first; the program
    // is replaced only by a file that was chosen and could be opened.
    [[nodiscard]] bool openProgram();
    // File > Save: to the program's file, or through Save As when it has none (a recovered
    // program's Save As proposes the file it came from).
    [[nodiscard]] bool saveProgram();
    [[nodiscard]] bool saveProgramAs();

    // The file dialogs of this program, for the other commands that choose files.
    FileDialogs &dialogs() { return dialogs_; }

private:
    // The save question of New and Open: false if the operator cancelled or the save failed.
    [[nodiscard]] bool askToSaveChanges();
    // Saves to the program's file, showing why when it could not be saved. A file changed on
    // disk since it was opened or last saved is overwritten only if the operator says so.
    [[nodiscard]] bool saveToFile();
    [[nodiscard]] bool confirmOverwriteOfChangedFile();

    NcProgram &program_;
    MessageBoxes &messages_;
    FileDialogs &dialogs_;
};

} // namespace ruvize
