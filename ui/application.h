#pragma once

#include "platform/vocabulary.h"
#include "settings/settings.h"
#include "ui/menu_table.h"
#include "ui/window.h"

#include <functional>
#include <string>

namespace ruvize {

class MainWindow;
class EditorWindow;
class SimulationWindow;
class Toolbar;

// The one application object: the run-wide flags, the posted drawing command, the windows
// that are open, and the rules that route input between them.
class Application {
public:
    // Records the current directory as the start directory (where the settings files live)
    // and reads the colour set of this run.
    Application();
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    const std::string &startDirectory() const { return startDirectory_; }
    ColourSet colourSet() const { return colourSet_; }

    // Set by Escape and the right mouse button anywhere; cleared and polled by whoever runs a
    // stoppable loop.
    bool StopFlag = false;
    bool pointReady = false;
    bool commandRunning = false;
    Point3 pickedPoint;
    std::function<void()> pendingCommand;

    // Starts the posted command unless one is already running; after it returns the prompt
    // line goes back to "Select command", or shows the command's closing prompt if it left one.
    void runPendingCommand();
    std::string closingPrompt;

    // Set when the program is about to end, so that a waiting command gives up its locate.
    bool quitRequested = false;

    // The windows that are open (each may be absent but the main window).
    MainWindow *mainWindow = nullptr;
    EditorWindow *editor = nullptr;
    SimulationWindow *simulation = nullptr;
    Toolbar *drawingToolbar = nullptr;
    Toolbar *wizardToolbar = nullptr;

    CommandTable &commands() { return commands_; }

    // Tells the simulation window that the mouse moved over another window.
    std::function<void()> mouseLeftSimulation;

    // Keyboard coordinate entry of a running drawing command takes the keys while it runs.
    std::function<void(const KeyPress &)> coordinateKeyHandler;

    // Routing of input that reaches any of the program's windows: Escape requests a stop,
    // accelerators run their command, other keys go to the coordinate entry of a running
    // command or else to the editor, whichever window has the focus.
    void keyPressed(const KeyPress &key);
    void rightButtonPressed() { StopFlag = true; }

    void showPrompt(const std::string &text);

private:
    std::string startDirectory_;
    ColourSet colourSet_ = ColourSet::Windows;
    CommandTable commands_;
};

} // namespace ruvize
