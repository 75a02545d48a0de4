#include "interpreter/motion_executor.h"
#include "interpreter/status_readouts.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "support/scripted_platform.h"
#include "ui/canvas/deferred_outline_view.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/canvas/simulation_window.h"

#include "fake_canvas_model.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace ruvize {
namespace {

std::vector<Pixel> pixelsOf(const Raster &raster)
{
    return {raster.data(), raster.data() + raster.width() * raster.height()};
}

// The motion executor animating moves in the window: stock 100 x 50 x 20 in a 400 x 300 top
// view, the G50 position at the far top corner so that every move lies inside the limits.
class SimulationRunTest : public ::testing::Test {
protected:
    SimulationRunTest()
    {
        model.stockBox = {100, 50, 20, 0, 0, 20};
        executor.addSink(&animator);
        executor.addSink(&readouts);
        executor.begin(RunPlan{});
        executor.setPosition(100, 50, 50);
        executor.changeTool({1, -10, 0, 0});
    }
    testing::FakeCanvasModel model;
    testing::VirtualClock clock{10};
    AbsentBoard board;
    testing::ScriptedMessageBoxes messages;
    const Settings settings;
    Machine machine{clock, board, messages, settings};
    MotionExecutor executor{machine};
    testing::TestSimulation sim{ViewKind::Top, 400, 300, model};
    SimulationWindow &window = sim.window;
    SimulationAnimator animator{window.runView(), clock, 1.0};
    StatusReadouts readouts{window.statusPanel()};
};

TEST_F(SimulationRunTest, RapidMoveIsRedAndFeedMoveGreen)
{
    executor.rapidTo(0, 40, 5);
    executor.rapidTo(60, 40, 5);
    executor.feedTo(60, 10, 5, 300);
    executor.feedTo(60, 10, 0, 300); // the tool stays on its pixel: drawn nothing more
    ASSERT_FALSE(machine.fault().pending()) << machine.fault().text();
    const ViewPixel a = window.projectPoint(0, 40, 5);
    const ViewPixel b = window.projectPoint(60, 40, 5);
    const ViewPixel c = window.projectPoint(60, 10, 5);
    EXPECT_EQ(window.raster().pixel((a.x + b.x) / 2, a.y), pixelOf(255, 0, 0));
    EXPECT_EQ(window.raster().pixel(b.x, (b.y + c.y) / 2), pixelOf(0, 255, 0));
    // The outline stands at the end with its mark on the gauge.
    EXPECT_TRUE(window.toolShown());
    EXPECT_EQ(window.toolPoint(), window.projectPoint(60, 10, 0));
    EXPECT_EQ(window.statusPanel().rowText(7), "X60.00");
    EXPECT_EQ(window.statusPanel().rowText(9), "Z0.00");
}

TEST_F(SimulationRunTest, OutlineMovedAlongAMoveLeavesOnlyThePath)
{
    executor.rapidTo(10, 10, 5);
    window.refresh(); // a clean picture with no tool: the next run starts like this
    executor.begin(RunPlan{});
    executor.setPosition(100, 50, 50);
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    executor.changeTool({1, -10, 0, 0});
    executor.feedTo(100, 50, 50, 300); // no move at all: nothing drawn
    EXPECT_EQ(pixelsOf(window.raster()), clean);
    executor.feedTo(30, 50, 50, 300);
    EXPECT_TRUE(window.toolShown());
    executor.changeTool({2, -6, 0, 0}); // erases the outline and its mark
    EXPECT_FALSE(window.toolShown());
    std::vector<Pixel> now = pixelsOf(window.raster());
    const ViewPixel a = window.projectPoint(100, 50, 50);
    const ViewPixel b = window.projectPoint(30, 50, 50);
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        changed += now[i] != clean[i];
    EXPECT_EQ(changed, a.x - b.x); // the path's pixels, nothing of the outline
}

TEST_F(SimulationRunTest, StopDuringAMoveEndsTheRun)
{
    animator.setSpeed(0.5); // an animated move, looked at on its way
    int polls = 0;
    window.setStopPoll([&] { return ++polls == 3; }); // looked at every step: no clock
    executor.feedTo(0, 0, 0, 300);
    ASSERT_TRUE(machine.fault().pending());
    EXPECT_STREQ(machine.fault().text(), "Program stopped by user");
    EXPECT_EQ(polls, 3);
    // Stopped where it was: the position is the start, no path is drawn.
    EXPECT_EQ(executor.toolPosition().x, 100);
    const ViewPixel mid = window.projectPoint(50, 25, 0);
    EXPECT_EQ(window.raster().pixel(mid.x, mid.y), pixelOf(colourOf(2, ColourSet::Windows)));
}

TEST_F(SimulationRunTest, InputIsLookedAtOncePerIntervalNotPerStep)
{
    animator.setSpeed(0.5); // an animated move, looked at on its way
    int polls = 0;
    window.setFlushClock(&clock, 10000);
    window.setStopPoll([&] { return ++polls, false; });
    // 800 steps, every second one waiting a millisecond of the virtual clock on its pixel.
    executor.feedTo(0, 50, 50, 300);
    EXPECT_FALSE(machine.fault().pending());
    EXPECT_GT(polls, 1);
    EXPECT_LT(polls, 100);
}

// At full speed a move is drawn in one step: the picture is the one the animation leaves.
TEST_F(SimulationRunTest, FullSpeedDrawsThePictureOfTheAnimation)
{
    auto run = [&](double speed) {
        animator.setSpeed(speed);
        window.refresh();
        executor.begin(RunPlan{});
        executor.setPosition(100, 50, 50);
        executor.rapidTo(10, 40, 5);
        executor.feedTo(60, 10, 5, 300);
        executor.arcTo(60, 25, 5, -1.5707963, 1.5707963, 15, 300, Plane::XY);
        executor.feedTo(20, 20, 0, 300);
        EXPECT_FALSE(machine.fault().pending()) << machine.fault().text();
        return pixelsOf(window.raster());
    };
    const std::vector<Pixel> animated = run(0.5);
    EXPECT_EQ(run(1.0), animated);
    EXPECT_TRUE(window.toolShown());
    EXPECT_EQ(window.toolPoint(), window.projectPoint(20, 20, 0));
}

TEST_F(SimulationRunTest, StopAtFullSpeedEndsTheRunBeforeTheNextMoveIsDrawn)
{
    bool stop = false;
    window.setStopPoll([&] { return stop; });
    executor.feedTo(50, 25, 0, 300);
    const std::vector<Pixel> before = pixelsOf(window.raster());
    stop = true;
    executor.feedTo(0, 0, 0, 300);
    ASSERT_TRUE(machine.fault().pending());
    EXPECT_STREQ(machine.fault().text(), "Program stopped by user");
    EXPECT_EQ(executor.toolPosition().x, 50);
    EXPECT_EQ(pixelsOf(window.raster()), before);
}

// Between the chords of an arc the outline is not drawn at full speed; a stop within the arc
// still leaves it where the tool stopped.
TEST_F(SimulationRunTest, StopWithinAnArcAtFullSpeedShowsTheOutlineWhereTheToolStopped)
{
    executor.feedTo(60, 10, 5, 300);
    int looks = 0;
    window.setStopPoll([&] { return ++looks == 3; });
    executor.arcTo(60, 25, 5, -1.5707963, 1.5707963, 15, 300, Plane::XY);
    ASSERT_TRUE(machine.fault().pending());
    // On a chord's end within the arc: neither where it began nor where it would have ended.
    EXPECT_TRUE(window.toolShown());
    EXPECT_NE(window.toolPoint(), window.projectPoint(60, 10, 5));
    EXPECT_NE(window.toolPoint(), window.projectPoint(60, 40, 5));
    const ViewPixel centre = window.projectPoint(60, 25, 5);
    const ViewPixel rim = window.projectPoint(75, 25, 5);
    const ViewPixel at = window.toolPoint();
    EXPECT_LT(std::abs(std::hypot(at.x - centre.x, at.y - centre.y) - (rim.x - centre.x)), 2.0)
        << "on the arc's circle";
}

// A picture nobody watches takes the outline's inversions once, where the run leaves them:
// the same picture, a tool change and a repaint on the way included.
TEST_F(SimulationRunTest, DeferredOutlineGivesThePictureOfTheWindow)
{
    auto run = [&](SimulationView &view, double speed) {
        SimulationAnimator viewAnimator(view, clock, speed);
        executor.removeSink(&animator);
        executor.addSink(&viewAnimator);
        view.refresh();
        executor.begin(RunPlan{});
        executor.setPosition(100, 50, 50);
        executor.changeTool({1, -10, 0, 0});
        executor.rapidTo(10, 40, 5);
        executor.feedTo(60, 10, 5, 300);
        executor.changeTool({2, -6, 0, 0});
        executor.arcTo(60, 25, 5, -1.5707963, 1.5707963, 15, 300, Plane::XY);
        executor.feedTo(20, 20, 0, 300);
        EXPECT_FALSE(machine.fault().pending()) << machine.fault().text();
        executor.removeSink(&viewAnimator);
        executor.addSink(&animator);
        return pixelsOf(window.raster());
    };
    for (double speed : {1.0, 0.5}) {
        const std::vector<Pixel> watched = run(window.runView(), speed);
        DeferredOutlineView deferred(window.runView());
        run(deferred, speed);
        deferred.finish();
        EXPECT_EQ(pixelsOf(window.raster()), watched) << "speed " << speed;
        EXPECT_EQ(window.toolPoint(), window.projectPoint(20, 20, 0));
    }
}

} // namespace
} // namespace ruvize
