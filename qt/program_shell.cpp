/*
 * Builds the windowed program from its parts and ties them together. The constructor connects
 * message boxes, windows, input routing and commands, then builds the menus; start shows the main
 * window and opens the editor. Menu commands reach the document directly and the editor through
 * application_.editor, which openEditor sets and the destruction of the pane clears.
 */
#include "qt/program_shell.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace ruvize {

// The Qt boxes and dialogs are declared ahead of program_, so they exist when it is handed them;
// their owner, window_, is constructed later and is set in the body.
ProgramShell::ProgramShell(MessageBoxes *boxes, FileDialogs *dialogs,
                           std::filesystem::path historyDirectory)
    : program_(boxes ? *boxes : qtMessages_, dialogs ? *dialogs : qtDialogs_,
               std::move(historyDirectory)),
      lines_(program_)
{
    qtMessages_.setOwner(&window_);
    qtDialogs_.setOwner(&window_);
    application_.mainWindow = &window_.frame();
    program_.windows().mainWindow = &window_.frame();
    router_ = std::make_unique<InputRouter>(application_, &window_);
    // File > Exit is asked this too, as it goes through window_.close().
    window_.closeQuery = [this] { return program_.newProgram(); };
    bindCommands();
    window_.buildMenus(application_.commands());
}

ProgramShell::~ProgramShell()
{
    // The pointers are cleared before the members are destroyed, so nothing finds a window through
    // them while window_ takes the editor pane down.
    program_.windows() = DocumentWindows{};
    application_.editor = nullptr;
    application_.mainWindow = nullptr;
}

void ProgramShell::start()
{
    window_.showAtStoredPlacement();
    openEditor();
    application_.showPrompt(kIdlePrompt);
}

void ProgramShell::openEditor()
{
    if (application_.editor)
        return;
    auto *pane = new EditorPane(lines_, clipboard_);
    QMdiSubWindow *frame = window_.canvasArea().addSubWindow(pane);
    // Closing has to destroy the pane, not just hide it: the destroyed handler below clears
    // application_.editor, and while that is set openEditor returns at once.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(EditorWindow::kCaption);
    const PixelRect place = window_.frame().layout().editor();
    frame->setGeometry(place.left, place.top, place.width(), place.height());
    EditorWindow *editor = &pane->editor();
    editor->setNotifier([this](const std::string &text) {
        QApplication::beep();
        application_.showPrompt(text);
    });
    application_.editor = editor;
    program_.windows().editor = editor;
    editorPane_ = pane;
    // The captured editor is compared, never dereferenced, since its pane is already being
    // destroyed.
    QObject::connect(pane, &QObject::destroyed, [this, editor] {
        // The editor was closed: forget it everywhere.
        if (application_.editor == editor)
            application_.editor = nullptr;
        if (program_.windows().editor == editor)
            program_.windows().editor = nullptr;
    });
    frame->show();
}

void ProgramShell::editorCommand(void (EditorWindow::*operation)())
{
    if (application_.editor)
        (application_.editor->*operation)();
}

void ProgramShell::bindCommands()
{
    CommandTable &commands = application_.commands();
    commands.bind(command::kNew, [this] { program_.newProgram(); });
    commands.bind(command::kOpen, [this] { program_.openProgram(); });
    commands.bind(command::kSave, [this] { program_.saveProgram(); });
    commands.bind(command::kSaveAs, [this] { program_.saveProgramAs(); });
    commands.bind(command::kExit, [this] { window_.close(); });
    commands.bind(command::kUndo, [this] { program_.undo(); });
    commands.bind(command::kRedo, [this] { program_.redo(); });
    commands.bind(command::kCut, [this] {
        // Copying comes first, as deleting would leave no selection to copy.
        if (EditorWindow *editor = application_.editor) {
            editor->copySelection();
            editor->deleteSelection();
        }
    });
    commands.bind(command::kCopy, [this] { editorCommand(&EditorWindow::copySelection); });
    commands.bind(command::kPaste, [this] {
        // Deleting first lets the pasted text replace the selection.
        if (EditorWindow *editor = application_.editor) {
            editor->deleteSelection();
            editor->pasteClipboard();
        }
    });
    commands.bind(command::kSelectAll, [this] { editorCommand(&EditorWindow::selectAll); });
    commands.bind(command::kEditor, [this] { openEditor(); });
}

} // namespace ruvize
