#pragma once

#include "document/nc_program.h"
#include "support/fake_canvas.h"
#include "support/fake_dialog_host.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/commands/coordinate_entry.h"
#include "ui/commands/drawing_tools.h"
#include "ui/editor/locate.h"
#include "ui/shell/application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/message_pump.h"

#include "fake_canvas_model.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruvize::testing {

// The operator, one action per message the locate loop dispatches. When the script runs out
// the pump reports that the program quits, so a command that waits for more ends.
class ScriptedPump final : public MessagePump {
public:
    explicit ScriptedPump(Application &application) : application_(application) {}
    bool dispatchMessages() override
    {
        notePrompt();
        if (actions.empty())
            return false;
        std::function<void()> next = std::move(actions.front());
        actions.pop_front();
        next();
        return true;
    }
    void notePrompt()
    {
        if (application_.mainWindow()) {
            const std::string &shown = application_.mainWindow()->statusText();
            if (prompts.empty() || prompts.back() != shown)
                prompts.push_back(shown);
        }
    }
    std::deque<std::function<void()>> actions;
    // Every prompt a locate waited with, in order, without repeats.
    std::vector<std::string> prompts;

private:
    Application &application_;
};

class FakeMainHost final : public WindowHost, public MainWindowHost {
public:
    FakeMainHost() : host(640, 480) {}
    Canvas &canvas() override { return host.canvas(); }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeCanvas(const PixelRect &) override {}
    std::optional<WindowPlacement> currentPlacement() const override { return std::nullopt; }
    FakeWindowHost host;
};

// The drawing tools on the real document, with a 400 x 300 top view of a 100 x 50 stock
// (X -20 .. 120, Y -27.5 .. 77.5, 0.35 mm a pixel), a main window for the prompt line and
// a scripted operator.
class DrawingHarness {
public:
    DrawingHarness()
    {
        program.header().stockLength = 100;
        program.header().stockWidth = 50;
        program.header().stockHeight = 20;
        program.header().originZ = 20;
        program.setGridVisible(false);
        simulation = std::make_unique<TestSimulation>(ViewKind::Top, 400, 300, model);
        program.addObserver(application.documentViews());
        application.setSimulation(&simulation->window);
        application.setMainWindow(&mainWindow);
        application.setCoordinateKeyHandler(
            [this](const KeyPress &key) { handleCoordinateKey(context, key); });
    }
    ~DrawingHarness()
    {
        program.removeObserver(application.documentViews());
        application.setSimulation(nullptr);
        application.setMainWindow(nullptr);
    }

    SimulationWindow &canvas() { return simulation->window; }

    // A click of the operator on the canvas at a model position.
    void click(double x, double y)
    {
        pump.actions.push_back([this, x, y] {
            const ViewPixel at = canvas().projectPoint(x, y, 0.0);
            canvas().mouseMove(at.x, at.y);
            canvas().leftButtonDown(at.x, at.y);
        });
    }
    void press(Key key, char character = 0)
    {
        pump.actions.push_back([this, key, character] {
            KeyPress k;
            k.key = key;
            k.character = character;
            application.keyPressed(k);
        });
    }
    void rightClick()
    {
        pump.actions.push_back([this] { application.rightButtonPressed(); });
    }
    void then(std::function<void()> action) { pump.actions.push_back(std::move(action)); }

    // Posts a button's command and runs it as the main loop does.
    void run(void (DrawingTools::*tool)())
    {
        application.postCommand([this, tool] { (tools.*tool)(); });
        application.runPendingCommand();
    }

    ScriptedMessageBoxes messages;
    TempDir directory;
    NcProgram program{messages, directory.path()};
    Application application{Settings(directory.path().string())};
    FakeMainHost mainHost;
    MainWindow mainWindow{mainHost, mainHost, application.settings()};
    ProgramCanvasModel model{program, [this](const Point3 &p) { application.deliverPoint(p); }};
    std::unique_ptr<TestSimulation> simulation;
    ScriptedPump pump{application};
    FakeDialogHost dialogs;
    Locator locator{application, program, pump};
    CommandContext context{application, program, dialogs, locator};
    DrawingTools tools{context};
};

} // namespace ruvize::testing
