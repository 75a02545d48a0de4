#pragma once

#include "document/nc_program.h"
#include "qt/editor_pane.h"
#include "qt/input_router.h"
#include "qt/program_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_file_dialogs.h"
#include "qt/qt_message_boxes.h"
#include "ui/application.h"
#include "ui/program_editor_document.h"

#include <QPointer>

#include <memory>

namespace ruvize {

// The real objects of the windowed program and their wiring: the application, the program
// document, the main window with its menu, the editor, and the routing of input.
class ProgramShell {
public:
    // The program shows its messages and file dialogs through boxes and dialogs (null: the Qt
    // ones over the main window). historyDirectory: where the edit history goes (empty: a
    // private temporary directory).
    explicit ProgramShell(MessageBoxes *boxes = nullptr, FileDialogs *dialogs = nullptr,
                          std::filesystem::path historyDirectory = {});
    ~ProgramShell();
    ProgramShell(const ProgramShell &) = delete;
    ProgramShell &operator=(const ProgramShell &) = delete;

    // Shows the windows as the start-up does: main window at its stored placement, the
    // editor, and "Select command" in the prompt line.
    void start();

    Application &application() { return application_; }
    NcProgram &program() { return program_; }
    ProgramWindow &window() { return window_; }
    InputRouter &router() { return *router_; }
    // The open editor's pane, or null.
    EditorPane *editorPane() const { return editorPane_.data(); }

    // View > G code editor: opens the editor unless it is open.
    void openEditor();

private:
    void bindCommands();
    void editorCommand(void (EditorWindow::*operation)());

    QtMessageBoxes qtMessages_;
    QtFileDialogs qtDialogs_;
    QtClipboard clipboard_;
    Application application_;
    NcProgram program_;
    ProgramEditorDocument lines_;
    ProgramWindow window_;
    std::unique_ptr<InputRouter> router_;
    QPointer<EditorPane> editorPane_;
};

} // namespace ruvize
