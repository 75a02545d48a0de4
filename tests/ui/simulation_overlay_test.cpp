// An overlay painted over the picture while a run animates the tool: the tool's outline is
// drawn by inversion, so the overlay must be painted with the outline taken off, or the next
// inversion leaves a negative of it behind.
#include "interpreter/motion_executor.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "support/scripted_platform.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/canvas/simulation_window.h"

#include "fake_canvas_model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ruvize {
namespace {

constexpr Pixel kOverlayPixel = pixelOf(200, 150, 50);

// Covers the whole window at every frame.
class FillingOverlay final : public SimulationOverlay {
public:
    void paint(SimulationWindow &window) override { window.raster().fill(kOverlayPixel); }
    bool runFrame(SimulationWindow &window) override
    {
        ++frames;
        paint(window);
        return true;
    }
    int frames = 0;
};

TEST(SimulationOverlay, FramesDuringARunLeaveNoTraceOfTheTool)
{
    testing::FakeCanvasModel model;
    model.stockBox = {100, 50, 20, 0, 0, 20};
    testing::VirtualClock clock{10};
    AbsentBoard board;
    testing::ScriptedMessageBoxes messages;
    const Settings settings;
    Machine machine{clock, board, messages, settings};
    MotionExecutor executor{machine};
    testing::TestSimulation sim{ViewKind::Top, 400, 300, model};
    SimulationWindow &window = sim.window;
    FillingOverlay overlay;
    window.setOverlay(&overlay);
    window.setFlushClock(&clock, 2000);

    SimulationAnimator animator(window.runView(), clock, 0.5);
    executor.addSink(&animator);
    executor.begin(RunPlan{});
    executor.setPosition(100, 50, 50);
    executor.changeTool({1, -10, 0, 0});
    executor.feedTo(10, 10, 0, 300);
    ASSERT_FALSE(machine.fault().pending()) << machine.fault().text();
    ASSERT_GT(overlay.frames, 1);
    ASSERT_TRUE(window.toolShown());
    window.hideTool();
    const Raster &raster = window.raster();
    const Pixel inverted = 0xFF000000u | ~kOverlayPixel;
    EXPECT_EQ(std::count(raster.data(), raster.data() + raster.width() * raster.height(), inverted),
              0);
}

} // namespace
} // namespace ruvize
