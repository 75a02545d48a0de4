#pragma once

#include "nc/vocabulary.h"
#include "settings/settings.h"
#include "ui/shell/document_views.h"
#include "ui/shell/menu_table.h"
#include "ui/shell/window.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace ruvize {

class MainWindow;
class EditorWindow;
class SimulationWindow;
class Toolbar;

// The one application object: the run-wide flags, the posted drawing command, the windows
// that are open, and the rules that route input between them.
class Application {
public:
    // Takes the settings of this run (where its files live is the caller's choice) and reads
    // their colour set.
    explicit Application(Settings settings);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The settings of this run; the Options dialog changes its colour set.
    Settings &settings() { return settings_; }
    const Settings &settings() const { return settings_; }

    // A stop request: set by Escape, the right mouse button and Cancel anywhere; whoever runs
    // a stoppable loop polls it and clears it.
    void requestStop() { stopRequested_ = true; }
    void clearStop() { stopRequested_ = false; }
    bool stopRequested() const { return stopRequested_; }
    // True once for each request: the request is cleared as it is taken.
    bool takeStopRequest() { return std::exchange(stopRequested_, false); }

    // A position for the waiting locate: a click on the drawing, typed coordinates, or Enter
    // on the keyboard cursor. The last one delivered stays known as the default for typing.
    void deliverPoint(const Point3 &point);
    bool pointWaiting() const { return pointReady_; }
    std::optional<Point3> takePoint();
    const Point3 &lastPoint() const { return pickedPoint_; }

    // A drawing command posted by a toolbar button, started by the main loop.
    void postCommand(std::function<void()> command) { pendingCommand_ = std::move(command); }
    bool commandPending() const { return static_cast<bool>(pendingCommand_); }
    std::function<void()> takePendingCommand() { return std::exchange(pendingCommand_, nullptr); }
    bool commandRunning() const { return commandRunning_; }

    // Starts the posted command unless one is already running; after it returns the prompt
    // line goes back to "Select command".
    void runPendingCommand();

    // The program is about to end, so that a waiting command gives up its locate.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // The register of the windows that are open (each may be absent but the main window); the
    // windows register and unregister themselves through their owner. The document's views
    // follow it: they show the program in the windows registered here.
    MainWindow *mainWindow() const { return mainWindow_; }
    void setMainWindow(MainWindow *window);
    EditorWindow *editor() const { return editor_; }
    void setEditor(EditorWindow *window);
    // The simulation window, with its status panel.
    SimulationWindow *simulation() const { return simulation_; }
    void setSimulation(SimulationWindow *window);
    Toolbar *drawingToolbar() const { return drawingToolbar_; }
    void setDrawingToolbar(Toolbar *toolbar);
    Toolbar *wizardToolbar() const { return wizardToolbar_; }
    void setWizardToolbar(Toolbar *toolbar);
    // The observer to add to the program document: it shows it in the registered windows.
    DocumentViews &documentViews() { return documentViews_; }

    // While the manual control window is open its service takes the timer ticks: the
    // toolbars show no hints meanwhile.
    void setManualControlOpen(bool open) { manualControlOpen_ = open; }
    bool manualControlOpen() const { return manualControlOpen_; }

    CommandTable &commands() { return commands_; }

    // Tells the simulation window (through the handler it installs while open) that the mouse
    // moved over another window.
    void setMouseLeftSimulationHandler(std::function<void()> handler)
    {
        mouseLeftSimulation_ = std::move(handler);
    }
    void reportMouseLeftSimulation() const
    {
        if (mouseLeftSimulation_)
            mouseLeftSimulation_();
    }

    // Keyboard coordinate entry of a running drawing command takes the keys while it runs.
    void setCoordinateKeyHandler(std::function<void(const KeyPress &)> handler)
    {
        coordinateKeyHandler_ = std::move(handler);
    }

    // Routing of input that reaches any of the program's windows: Escape requests a stop,
    // accelerators run their command, other keys go to the coordinate entry of a running
    // command or else to the editor, whichever window has the focus.
    void keyPressed(const KeyPress &key);
    void rightButtonPressed() { requestStop(); }

    void showPrompt(const std::string &text);

private:
    Settings settings_;
    CommandTable commands_;

    bool stopRequested_ = false;
    bool pointReady_ = false;
    Point3 pickedPoint_;
    bool commandRunning_ = false;
    std::function<void()> pendingCommand_;
    bool quitRequested_ = false;
    bool manualControlOpen_ = false;

    MainWindow *mainWindow_ = nullptr;
    EditorWindow *editor_ = nullptr;
    SimulationWindow *simulation_ = nullptr;
    Toolbar *drawingToolbar_ = nullptr;
    Toolbar *wizardToolbar_ = nullptr;
    DocumentViews documentViews_;

    std::function<void()> mouseLeftSimulation_;
    std::function<void(const KeyPress &)> coordinateKeyHandler_;
};

} // namespace ruvize
