#include "ui/application.h"

#include "ui/editor_window.h"
#include "ui/main_window.h"

#include <filesystem>

namespace ruvize {

Application::Application()
{
    std::error_code error;
    startDirectory_ = std::filesystem::current_path(error).string();
    setStartDirectory(startDirectory_);
    colourSet_ = readColourSet();
    setCurrentColourSet(colourSet_);
    // A message in the prompt line concerns the command that caused it; the next command
    // starts from the idle text, unless a drawing command is waiting with its own prompt.
    commands_.setCommandStartHook([this] {
        if (!commandRunning)
            showPrompt(kIdlePrompt);
    });
}

Application::~Application() = default;

void Application::showPrompt(const std::string &text)
{
    if (mainWindow)
        mainWindow->showPrompt(text);
}

void Application::runPendingCommand()
{
    if (!pendingCommand || commandRunning)
        return;
    std::function<void()> command = std::move(pendingCommand);
    pendingCommand = nullptr;
    commandRunning = true;
    pointReady = false;
    StopFlag = false;
    closingPrompt.clear();
    command();
    commandRunning = false;
    showPrompt(closingPrompt.empty() ? std::string(kIdlePrompt) : closingPrompt);
    closingPrompt.clear();
}

void Application::keyPressed(const KeyPress &key)
{
    if (key.key == Key::Escape) {
        StopFlag = true;
        return;
    }
    if (int id = commands_.acceleratorFor(key)) {
        commands_.run(id);
        return;
    }
    if (commandRunning) {
        if (coordinateKeyHandler)
            coordinateKeyHandler(key);
        return;
    }
    if (editor)
        editor->keyDown(key);
}

} // namespace ruvize
