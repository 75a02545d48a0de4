#pragma once

#include "interpreter/call_queue.h"
#include "interpreter/run_controller.h"
#include "qt/qt_canvas.h"
#include "ui/canvas/simulation_window.h"

#include <optional>

namespace ruvize {

class ProgramAccess;
class Settings;

// The simulation window's platform window off screen: a canvas and nothing to place.
class OffscreenHost final : public SimulationWindowHost {
public:
    OffscreenHost(int width, int height) : canvas_(width, height) {}
    Canvas &canvas() override { return canvas_; }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeStatusPanel(const PixelRect &) override {}

private:
    QtCanvas canvas_;
};

// Runs the program in simulation, as the verbs run it, into a simulation window that nobody
// watches while it is drawn: at full speed, the tool outline inverted where the run leaves it,
// the status panel kept current. The window then shows what it would show at the end of the
// same run on screen. With drawingThread the window and its status panel are drawn on a thread
// of their own, fed through a queue of that capacity, while this thread reads and checks the
// program: the same picture, sooner on a machine with a core to spare.
RunOutcome simulateUnwatched(const ProgramAccess &program, const Settings &settings,
                             SimulationWindow &window,
                             std::optional<CallQueueCapacity> drawingThread);

} // namespace ruvize
