/*
 * Keeps the state the windows share and routes keys, picked points and posted commands between
 * them. The setters record each window twice, here and in the document views, so both must be
 * changed through them. A posted command waits until runPendingCommand starts it, and only one
 * runs at a time.
 */
#include "ui/shell/application.h"

#include "ui/canvas/simulation_window.h"
#include "ui/editor/editor_window.h"
#include "ui/shell/main_window.h"
#include "ui/shell/toolbar.h"

#include <utility>

namespace ruvize {

Application::Application(Settings settings) : settings_(std::move(settings))
{
    settings_.setColourSet(settings_.readColourSet());
    // A message in the prompt line concerns the command that caused it; the next command
    // starts from the idle text, unless a drawing command is waiting with its own prompt.
    commands_.setCommandStartHook([this] {
        if (!commandRunning_)
            showPrompt(kIdlePrompt);
    });
}

Application::~Application() = default;

void Application::setMainWindow(MainWindow *window)
{
    mainWindow_ = window;
    documentViews_.windows().mainWindow = window;
}

void Application::setEditor(EditorWindow *window)
{
    editor_ = window;
    documentViews_.windows().editor = window;
}

void Application::setSimulation(SimulationWindow *window)
{
    simulation_ = window;
    documentViews_.windows().canvas = window;
    // The panel belongs to the simulation window, so its pointer is dropped together with the
    // window's.
    documentViews_.windows().statusPanel = window ? &window->statusPanel() : nullptr;
}

void Application::setDrawingToolbar(Toolbar *toolbar)
{
    drawingToolbar_ = toolbar;
    documentViews_.windows().drawingToolbar = toolbar;
}

void Application::setWizardToolbar(Toolbar *toolbar)
{
    wizardToolbar_ = toolbar;
    documentViews_.windows().wizardToolbar = toolbar;
}

void Application::showPrompt(const std::string &text)
{
    if (mainWindow_)
        mainWindow_->showPrompt(text);
}

void Application::deliverPoint(const Point3 &point)
{
    pickedPoint_ = point;
    pointReady_ = true;
}

std::optional<Point3> Application::takePoint()
{
    // Taking the point clears only the flag; the position remains available through lastPoint.
    if (!std::exchange(pointReady_, false))
        return std::nullopt;
    return pickedPoint_;
}

void Application::runPendingCommand()
{
    if (!pendingCommand_ || commandRunning_)
        return;
    // Emptying the slot before the call lets the command post a successor without it being lost.
    std::function<void()> command = takePendingCommand();
    commandRunning_ = true;
    // A click or stop request left from earlier must not reach the new command.
    pointReady_ = false;
    stopRequested_ = false;
    command();
    commandRunning_ = false;
    showPrompt(kIdlePrompt);
}

void Application::keyPressed(const KeyPress &key)
{
    if (key.key == Key::Escape) {
        requestStop();
        return;
    }
    // Accelerators come before coordinate entry, so they work even during a drawing command; id 0
    // means no match.
    if (int id = commands_.acceleratorFor(key)) {
        commands_.run(id);
        return;
    }
    if (commandRunning_) {
        if (coordinateKeyHandler_)
            coordinateKeyHandler_(key);
        // During a command the editor gets no keys, even when no coordinate handler is installed.
        return;
    }
    if (editor_)
        editor_->keyDown(key);
}

} // namespace ruvize
