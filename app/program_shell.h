#pragma once

#include "document/nc_program.h"
#include "document/program_editor_document.h"
#include "document/recovery_copy.h"
#include "interpreter/document_program.h"
#include "interpreter/run_session.h"
#include "machine/board_selection.h"
#include "platform/clock.h"
#include "platform/realtime_scheduling.h"
#include "qt/editor_pane.h"
#include "qt/input_router.h"
#include "qt/manual_control_pane.h"
#include "qt/program_window.h"
#include "qt/qt_clipboard.h"
#include "qt/qt_dialog_host.h"
#include "qt/qt_file_dialogs.h"
#include "qt/qt_message_boxes.h"
#include "qt/qt_message_pump.h"
#include "qt/simulation_pane.h"
#include "qt/start_layout.h"
#include "qt/toolbar_widget.h"
#include "ui/canvas/cut_part_view.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/commands/drawing_tools.h"
#include "ui/commands/wizard_tools.h"
#include "ui/dialogs/component_setup_dialogs.h"
#include "ui/dialogs/single_step_dialog.h"
#include "ui/dialogs/tools_dialog.h"
#include "ui/editor/locate.h"
#include "ui/editor/program_search.h"
#include "ui/shell/application.h"
#include "ui/shell/editor_run_link.h"
#include "ui/shell/file_menu.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace ruvize {

// The real objects of the windowed program and their wiring: the application, the program
// document, the main window with its menu, the editor, and the routing of input.
class ProgramShell {
public:
    static constexpr const char *kSimulatedStopPressed =
        "Simulated board: EMERGENCY STOP pressed. F12 releases it.";
    static constexpr const char *kSimulatedStopReleased =
        "Simulated board: emergency stop released.";

    // The program shows its messages and file dialogs through boxes and dialogs (null: the Qt
    // ones over the main window). historyDirectory: where the edit history goes (empty: a
    // private temporary directory). settingsDirectory: where the settings files live (empty:
    // the working directory, as at a start).
    explicit ProgramShell(MessageBoxes *boxes = nullptr, FileDialogs *dialogs = nullptr,
                          std::filesystem::path historyDirectory = {},
                          const std::string &settingsDirectory = {});
    ~ProgramShell();
    ProgramShell(const ProgramShell &) = delete;
    ProgramShell &operator=(const ProgramShell &) = delete;

    // Shows the windows as the start-up does: main window at its stored placement, the
    // editor, and "Select command" in the prompt line.
    void start();

    // Opens a program file given at start as File > Open opens the file it is given: a file
    // that cannot be read gives the reader's message and leaves an empty program.
    void openGivenFile(const std::string &path);
    // Offers the recovery copies that runs no longer alive left in the directory, then keeps
    // one of this run's unsaved work there (no copies when the directory is empty, nor, after
    // a warning, when it is not the user's private directory).
    void keepRecoveryCopies(const std::filesystem::path &directory);
    // A termination signal: the unsaved work goes into the recovery copy instead of into a
    // question, a run in progress is stopped, and the event loops end with 128 + signal.
    void endBySignal(int signal);
    // A clean end (the changes were saved or deliberately dropped): the copy is removed.
    void endCleanly();
    const RecoveryCopy *recoveryCopy() const { return recovery_.get(); }

    Application &application() { return application_; }
    NcProgram &program() { return program_; }
    ProgramWindow &window() { return window_; }
    // The simulated board, when the program runs on it.
    SimulatedBoard *simulatedBoard() { return board_.simulated; }
    InputRouter &router() { return *router_; }
    // The open editor's pane, or null.
    EditorPane *editorPane() const { return editorPane_.data(); }

    // View > G code editor: opens the editor unless it is open.
    void openEditor();
    // The View simulation commands: opens a simulation window unless one is open.
    void openSimulation(ViewKind kind);
    SimulationPane *simulationPane() const { return simulationPane_.data(); }
    // View > Cut part: the simulation window shows the cut part instead of the wire path.
    void toggleCutPart();
    const CutPartView &cutPart() const { return cutPart_; }
    ToolbarWidget *drawingToolbar() const { return drawingToolbar_; }
    ToolbarWidget *wizardToolbar() const { return wizardToolbar_; }
    // Machine > Manual: opens the manual control window unless it is open.
    void openManual();
    ManualControlPane *manualPane() const { return manualPane_.data(); }

    // Machine > Simulate and the other run modes; returns when the run has ended.
    RunOutcome run(RunMode mode);
    Machine &machine() { return session_.machine(); }
    // The animation's pixels per step (the options dialog changes it).
    void setSimulationSpeed(double speed) { simulationSpeed_ = clampedSimulationSpeed(speed); }

private:
    void bindCommands();
    // What the installed components need from the windows (again after Configure).
    void wireComponents();
    // After Configure: the new components wired, the simulated mill made to match them.
    void componentsReplaced();
    // F12 on the simulated board: its emergency stop chain opens or closes again.
    void toggleSimulatedEmergencyStop();
    void editorCommand(void (EditorWindow::*operation)());

    void forgetSimulation(SimulationWindow *window);
    void closeManual();
    // Lays the editor and simulation windows of the start out for the main window's size.
    void layOutStartWindows();
    void watchPendingCommands();
    void createToolbars();

    QtMessageBoxes qtMessages_;
    QtFileDialogs qtDialogs_;
    QtClipboard clipboard_;
    MessageBoxes &messages_;
    Application application_;
    NcProgram program_;
    FileMenu fileMenu_;
    ProgramEditorDocument lines_;
    ProgramWindow window_;
    std::unique_ptr<InputRouter> router_;
    QPointer<EditorPane> editorPane_;
    QPointer<SimulationPane> simulationPane_;
    QPointer<ManualControlPane> manualPane_;

    // The board the settings choose: the simulated one unless the real ports are asked for
    // (and usable), so every mode can be tried without a mill.
    SteadyClock clock_;
    OpenedBoard board_ = openMachineBoard(clock_, application_.settings());
    // What the busy loops ask of the system on a real board; outlives the session's machine.
    PosixRealtimeScheduling realtimeScheduling_;
    RunSession session_;
    DocumentProgram runProgram_{program_};
    CutPartView cutPart_{program_, messages_, clock_, application_.settings()};
    bool cutPartShown_ = false;
    EditorRunLink editorLink_{application_};
    QtDialogHost dialogHost_;
    FindCommand find_{dialogHost_, messages_};
    // A T word for a tool that is not defined opens the Tools dialog during a run.
    DialogToolEditor toolEditor_{dialogHost_, program_};
    FrameworkSingleStepDialog singleStep_{dialogHost_};
    FrameworkSetupDialogs setupDialogs_{dialogHost_};
    double simulationSpeed_ = kDefaultSimulationSpeed;
    bool running_ = false;
    bool pendingScheduled_ = false;
    std::unique_ptr<RecoveryCopy> recovery_;
    QTimer recoveryTimer_;

    // The drawing and wizard commands and the toolbars that post them.
    QtMessagePump pump_;
    Locator locator_{application_, program_, pump_};
    CommandContext commandContext_{application_, program_, dialogHost_, locator_};
    DrawingTools drawingTools_{commandContext_};
    WizardTools wizardTools_{commandContext_};
    ToolbarWidget *drawingToolbar_ = nullptr;
    ToolbarWidget *wizardToolbar_ = nullptr;
    // Declared last: it calls back into the shell until it is gone.
    std::unique_ptr<StartLayout> startLayout_;
};

} // namespace ruvize
