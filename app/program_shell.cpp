#include "app/program_shell.h"

#include "app/machine_commands.h"
#include "app/option_commands.h"
#include "document/undo_step.h"
#include "machine/sim/simulated_board.h"
#include "qt/help_viewer.h"
#include "qt/program_icon.h"
#include "qt/qt_print_device.h"
#include "ui/commands/coordinate_entry.h"
#include "ui/commands/dxf_import_command.h"
#include "ui/shell/about_box.h"
#include "ui/shell/print_command.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QThread>
#include <QTimer>
#include <optional>

#include <iostream>

namespace ruvize {
namespace {

constexpr int kRecoveryTickMilliseconds = 1000;
// A slice of the recovery copy's text takes at most a few milliseconds; the rest of this
// interval is the window's.
constexpr int kRecoverySliceMilliseconds = 10;

// Keeps a framed window open while a run draws into it: the motion executor holds its view
// for the whole run.
class CloseDuringRunGuard final : public QObject {
public:
    CloseDuringRunGuard(QObject *parent, const bool &running) : QObject(parent), running_(running)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && running_) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const bool &running_;
};

} // namespace

ProgramShell::ProgramShell(MessageBoxes *boxes, FileDialogs *dialogs,
                           std::filesystem::path historyDirectory,
                           const std::string &settingsDirectory)
    : messages_(boxes ? *boxes : qtMessages_),
      application_(settingsDirectory.empty() ? Settings::inWorkingDirectory()
                                             : Settings(settingsDirectory)),
      program_(messages_, std::move(historyDirectory)),
      fileMenu_(program_, messages_, dialogs ? *dialogs : qtDialogs_), lines_(program_),
      window_(application_.settings()),
      session_(clock_, *board_.ports, messages_, application_.settings(), RunAudience::Operator),
      dialogHost_(&window_)
{
    session_.machine().configureFromSettings();
    simulationSpeed_ = clampedSimulationSpeed(application_.settings().readSimulationSpeed());
    if (!board_.simulated) {
        // A real mill: its busy loops run at real-time priority; a refusal is said once.
        session_.machine().servoRealtime().useScheduling(&realtimeScheduling_,
                                                         [this](const std::string &message) {
                                                             std::cerr << message << '\n';
                                                             application_.showPrompt(message);
                                                         });
    }
    session_.setProgram(&runProgram_);
    session_.machine().setSetupDialogs(&setupDialogs_);
    wireComponents();
    qtMessages_.setOwner(&window_);
    qtDialogs_.setOwner(&window_);
    application_.setMainWindow(&window_.frame());
    program_.addObserver(application_.documentViews());
    router_ = std::make_unique<InputRouter>(application_, &window_);
    if (board_.simulated)
        router_->setSimulatedEmergencyStop([this] { toggleSimulatedEmergencyStop(); });
    window_.closeQuery = [this] {
        if (!fileMenu_.newProgram())
            return false;
        // A command waiting for a position gives up, so the main loop can end.
        application_.requestQuit();
        return true;
    };
    application_.setCoordinateKeyHandler(
        [this](const KeyPress &key) { handleCoordinateKey(commandContext_, key); });
    createToolbars();
    bindCommands();
    window_.buildMenus(application_.commands());
    // View > Cut part is a switch: its tick shows whether the part is shown.
    if (QAction *action = window_.action(command::kCutPart))
        action->setCheckable(true);
    watchPendingCommands();
}

void ProgramShell::wireComponents()
{
    // The integrated axis hands its moves to the motion chip and waits; the windows stay
    // alive meanwhile.
    session_.machine().components().axes().setMessagePump([] { QApplication::processEvents(); });
}

void ProgramShell::toggleSimulatedEmergencyStop()
{
    SimulatedBoard &board = *board_.simulated;
    board.setEmergencyStopOpen(!board.emergencyStopOpen());
    application_.showPrompt(board.emergencyStopOpen() ? kSimulatedStopPressed
                                                      : kSimulatedStopReleased);
}

void ProgramShell::componentsReplaced()
{
    wireComponents();
    const ComponentSelection &installed = session_.machine().components().installed();
    fitSimulatedMill(board_, installed[1], installed[2]);
    // The open manual window serves the new components, and its buttons are theirs.
    if (manualPane_)
        manualPane_->window().componentsReplaced();
}

ProgramShell::~ProgramShell()
{
    startLayout_.reset();
    // The panes tell the shell when they go; let them go while everything they tell is alive.
    delete manualPane_.data();
    delete simulationPane_.data();
    delete editorPane_.data();
    session_.setProgram(nullptr);
    application_.setMouseLeftSimulationHandler(nullptr);
    application_.setCoordinateKeyHandler(nullptr);
    application_.setDrawingToolbar(nullptr);
    application_.setWizardToolbar(nullptr);
    delete drawingToolbar_;
    delete wizardToolbar_;
    program_.removeObserver(application_.documentViews());
    application_.setEditor(nullptr);
    application_.setMainWindow(nullptr);
}

void ProgramShell::createToolbars()
{
    QWidget *strip = &window_.client();
    drawingToolbar_ = new ToolbarWidget(strip, application_, drawingTools_.buttons());
    drawingToolbar_->move(5, 4);
    wizardToolbar_ = new ToolbarWidget(strip, application_, wizardTools_.buttons());
    wizardToolbar_->move(37, 4);
    application_.setDrawingToolbar(&drawingToolbar_->toolbar());
    application_.setWizardToolbar(&wizardToolbar_->toolbar());
    router_->setToolbarWidgets(drawingToolbar_, wizardToolbar_);
}

void ProgramShell::start()
{
    window_.showAtStoredPlacement();
    QApplication::processEvents();
    openSimulation(ViewKind::Top);
    openEditor();
    startLayout_ =
        std::make_unique<StartLayout>(window_.canvasArea(), [this] { layOutStartWindows(); });
    application_.showPrompt(kIdlePrompt);
    if (!board_.message.empty())
        messages_.inform(board_.message, MessageIcon::Warning);
}

void ProgramShell::openGivenFile(const std::string &path)
{
    // Absolute: Save and a recovery copy must name this file whatever the directory is later.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    // A file that cannot be read has had the reader's message and leaves an empty program.
    static_cast<void>(program_.openProgramFile(absolute.string(), absolute.filename().string()));
}

void ProgramShell::keepRecoveryCopies(const std::filesystem::path &directory)
{
    if (directory.empty())
        return;
    // A directory another user could read or change is not used at all.
    if (const std::string problem = prepareRecoveryDirectory(directory); !problem.empty()) {
        messages_.inform(problem, MessageIcon::Warning);
        return;
    }
    recovery_ = std::make_unique<RecoveryCopy>(program_, clock_, directory);
    offerLeftRecoveryCopies(program_, *recovery_, directory);
    // A tick a second: the copy follows the last edit by three to four seconds. While the
    // program's text is being taken, a slice at a time, the ticks come close together, with
    // the window's own work between them.
    recoveryTimer_.setInterval(kRecoveryTickMilliseconds);
    QObject::connect(&recoveryTimer_, &QTimer::timeout, [this] {
        recovery_->tick();
        recoveryTimer_.setInterval(recovery_->takingText() ? kRecoverySliceMilliseconds
                                                           : kRecoveryTickMilliseconds);
    });
    recoveryTimer_.start();
}

void ProgramShell::endBySignal(int signal)
{
    application_.requestStop();
    // The program ends either way; a copy that could not be written is simply not there.
    if (recovery_)
        (void)recovery_->writeNow();
    QApplication::exit(128 + signal);
}

void ProgramShell::endCleanly()
{
    recoveryTimer_.stop();
    if (recovery_)
        recovery_->remove();
}

void ProgramShell::layOutStartWindows()
{
    const MainWindowLayout layout = window_.frame().layout();
    auto place = [](QWidget *pane, const PixelRect &rect) {
        if (QWidget *frame = pane ? pane->parentWidget() : nullptr)
            frame->setGeometry(rect.left, rect.top, rect.width(), rect.height());
    };
    place(editorPane_.data(), layout.editor());
    place(simulationPane_.data(), layout.simulation());
    // The start's top view is fitted to the stock for the size it now has.
    if (SimulationPane *simulation = simulationPane_.data())
        simulation->window().fitViewToStock();
}

void ProgramShell::watchPendingCommands()
{
    // A posted command starts when the main loop has dispatched what was waiting, and only
    // from the main loop itself: a modal dialog's loop or a command's own loops never start
    // one. The start goes through a zero timer so that it runs in a normal dispatch.
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &window_, [this] {
        if (pendingScheduled_ || !application_.commandPending() || application_.commandRunning() ||
            QThread::currentThread()->loopLevel() != 1)
            return;
        pendingScheduled_ = true;
        QTimer::singleShot(0, &window_, [this] {
            pendingScheduled_ = false;
            if (QThread::currentThread()->loopLevel() == 1)
                application_.runPendingCommand();
        });
    });
}

void ProgramShell::openEditor()
{
    if (application_.editor())
        return;
    auto *pane = new EditorPane(lines_, clipboard_);
    QMdiSubWindow *frame = window_.canvasArea().addSubWindow(pane);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(EditorWindow::kCaption);
    frame->setWindowIcon(programIcon());
    const PixelRect place = window_.frame().layout().editor();
    frame->setGeometry(place.left, place.top, place.width(), place.height());
    EditorWindow *editor = &pane->editor();
    editor->setNotifier([this](const std::string &text) {
        QApplication::beep();
        application_.showPrompt(text);
    });
    application_.setEditor(editor);
    editorPane_ = pane;
    QObject::connect(pane, &QObject::destroyed, [this, editor] {
        // The editor was closed: forget it.
        if (application_.editor() == editor)
            application_.setEditor(nullptr);
    });
    frame->show();
}

void ProgramShell::openSimulation(ViewKind kind)
{
    if (application_.simulation())
        return;
    const MainWindowLayout layout = window_.frame().layout();
    const PixelRect place = layout.simulation();
    auto *pane = new SimulationPane(
        kind, place.width(), place.height(), program_, application_.settings(),
        [this](const Point3 &point) { application_.deliverPoint(point); }, clock_);
    QMdiSubWindow *frame = window_.canvasArea().addSubWindow(pane);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle("Simulation");
    frame->setWindowIcon(programIcon());
    frame->installEventFilter(new CloseDuringRunGuard(frame, running_));
    frame->setGeometry(place.left, place.top, place.width(), place.height());
    SimulationWindow *window = &pane->window();
    window->setStopPoll([this] { return router_->pollStop(); });
    application_.setSimulation(window);
    application_.setMouseLeftSimulationHandler([window] { window->mouseMove(-1, -1); });
    router_->setSimulationWidget(pane);
    simulationPane_ = pane;
    if (cutPartShown_)
        window->setOverlay(&cutPart_);
    QObject::connect(pane, &QObject::destroyed, [this, window] { forgetSimulation(window); });
    frame->show();
}

void ProgramShell::openManual()
{
    if (manualPane_)
        return;
    auto *pane =
        new ManualControlPane(session_.machine(), messages_, program_.units() == Units::Inches,
                              [this] { closeManual(); });
    QMdiSubWindow *frame = window_.canvasArea().addSubWindow(pane);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowTitle(ManualControlWindow::kCaption);
    pane->captionSink = [frame](const QString &text) { frame->setWindowTitle(text); };
    frame->move(10, 10);
    frame->adjustSize();
    manualPane_ = pane;
    application_.setManualControlOpen(true);
    QObject::connect(pane, &QObject::destroyed,
                     [this] { application_.setManualControlOpen(false); });
    // Another window becoming active ends a held button at once.
    QObject::connect(&window_.canvasArea(), &QMdiArea::subWindowActivated, pane,
                     [pane, frame](QMdiSubWindow *active) {
                         if (active != frame)
                             pane->window().stopHeldButton();
                     });
    frame->show();
    frame->raise();
}

void ProgramShell::closeManual()
{
    if (!manualPane_)
        return;
    // The window goes once the event that asked for it has been handled.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(manualPane_->parentWidget()))
        QTimer::singleShot(0, frame, [frame] { frame->close(); });
}

void ProgramShell::forgetSimulation(SimulationWindow *window)
{
    if (application_.simulation() != window)
        return;
    application_.setSimulation(nullptr);
    application_.setMouseLeftSimulationHandler(nullptr);
}

RunOutcome ProgramShell::run(RunMode mode)
{
    // A run started from inside a run (a re-entrant menu choice) would share its state.
    if (running_)
        return {};
    running_ = true;
    application_.clearStop();
    router_->setRunning(true);
    if (manualPane_)
        manualPane_->pauseForRun(true);
    // Escape stops a machine move at once, read in the machine's loops with its emergency stop.
    session_.machine().operatorStop().install([this] { return router_->pollStop(); });
    RunWatchers watchers;
    watchers.editor = &editorLink_;
    watchers.singleStep = &singleStep_;
    watchers.tools = &toolEditor_;
    std::optional<SimulationAnimator> animator;
    if (simulationPane_) {
        SimulationWindow &window = simulationPane_->window();
        animator.emplace(window.runView(), clock_, simulationSpeed_);
        watchers.sinks.push_back(&*animator);
        watchers.status = &window.statusPanel();
    }
    if (cutPartShown_) {
        if (MotionSink *part = cutPart_.startRun(session_, runProgram_))
            watchers.sinks.push_back(part);
    }
    RunOutcome outcome = session_.run(mode, watchers);
    session_.machine().operatorStop().install(nullptr);
    if (cutPartShown_) {
        const std::string summary =
            cutPart_.finishRun(simulationPane_ ? &simulationPane_->window() : nullptr);
        if (!summary.empty())
            application_.showPrompt(summary);
    }
    if (manualPane_)
        manualPane_->pauseForRun(false);
    router_->setRunning(false);
    running_ = false;
    return outcome;
}

void ProgramShell::toggleCutPart()
{
    if (running_)
        return;
    cutPartShown_ = !cutPartShown_;
    if (QAction *action = window_.action(command::kCutPart))
        action->setChecked(cutPartShown_);
    if (cutPartShown_)
        cutPart_.showStock();
    if (simulationPane_)
        simulationPane_->window().setOverlay(cutPartShown_ ? &cutPart_ : nullptr);
}

void ProgramShell::editorCommand(void (EditorWindow::*operation)())
{
    if (application_.editor())
        (application_.editor()->*operation)();
}

void ProgramShell::bindCommands()
{
    CommandTable &commands = application_.commands();
    // A false result is the operator's cancel or a failure the document has already shown in
    // a message box; from the menu there is nothing further to do about either.
    commands.bind(command::kNew, [this] { (void)fileMenu_.newProgram(); });
    commands.bind(command::kOpen, [this] { (void)fileMenu_.openProgram(); });
    commands.bind(command::kSave, [this] { (void)fileMenu_.saveProgram(); });
    commands.bind(command::kSaveAs, [this] { (void)fileMenu_.saveProgramAs(); });
    commands.bind(command::kImportDxf, [this] {
        importDxfCommand(program_, fileMenu_.dialogs(), dialogHost_, application_.mainWindow());
    });
    commands.bind(command::kPrint, [this] {
        QtPrinterDialog printers(&window_);
        WindowPrintEnvironment environment(printers, dialogHost_,
                                           [] { QApplication::processEvents(); });
        printProgram(environment, program_, messages_);
    });
    commands.bind(command::kExit, [this] { window_.close(); });
    commands.bind(command::kUndo, [this] { program_.undo(); });
    commands.bind(command::kRedo, [this] { program_.redo(); });
    commands.bind(command::kCut, [this] {
        if (EditorWindow *editor = application_.editor()) {
            UndoStep step(program_);
            editor->copySelection();
            editor->deleteSelection();
        }
    });
    commands.bind(command::kCopy, [this] { editorCommand(&EditorWindow::copySelection); });
    commands.bind(command::kPaste, [this] {
        if (EditorWindow *editor = application_.editor()) {
            // The replaced selection comes back with the same Undo that takes the paste out.
            UndoStep step(program_);
            editor->deleteSelection();
            editor->pasteClipboard();
        }
    });
    commands.bind(command::kSelectAll, [this] { editorCommand(&EditorWindow::selectAll); });
    commands.bind(command::kFind, [this] {
        if (EditorWindow *editor = application_.editor())
            find_.find(*editor);
    });
    commands.bind(command::kFindNext, [this] {
        if (EditorWindow *editor = application_.editor())
            find_.findNext(*editor);
    });
    commands.bind(command::kEditor, [this] { openEditor(); });
    commands.bind(command::kManual, [this] { openManual(); });
    commands.bind(command::kSimulationTop, [this] { openSimulation(ViewKind::Top); });
    commands.bind(command::kSimulationIso, [this] { openSimulation(ViewKind::Isometric); });
    commands.bind(command::kSimulationParallel, [this] { openSimulation(ViewKind::Parallel); });
    commands.bind(command::kCutPart, [this] { toggleCutPart(); });
    const std::pair<int, RunMode> modes[] = {
        {command::kSimulate, RunMode::Simulate},
        {command::kSimulateFromLine, RunMode::SimulateFromLine},
        {command::kSingleStep, RunMode::SingleStep},
        {command::kSingleStepFromLine, RunMode::SingleStepFromLine},
        {command::kMachine, RunMode::Machine},
        {command::kMachineOnly, RunMode::MachineOnly},
        {command::kMachineOnlyFromLine, RunMode::MachineOnlyFromLine},
    };
    for (const auto &[id, mode] : modes)
        commands.bind(id, [this, mode = mode] { run(mode); });
    bindOptionCommands(commands, dialogHost_, program_, simulationSpeed_, application_);
    bindMachineConfigureCommands(commands, dialogHost_, session_.machine(), messages_,
                                 [this] { componentsReplaced(); });
    commands.bind(command::kAbout, [this] { showAboutBox(dialogHost_); });
    commands.bind(command::kContents, [this] { showHelpContents(&window_); });
}

} // namespace ruvize
