// Pixel steps per second of the run animation at the fastest animated speed (99.9 %): the
// motion executor moves the tool outline and its Z mark by inversion at every step and draws
// the path after every move, into the simulation window's image; showing is throttled to the
// display's rate (here nothing is shown: the screen's cost is not the animation's). At 100 %
// nothing paces the tool and each move is drawn at once (bench_window_simulation measures that).
// The executor waits 1 ms on every step that does not move the outline; "nowait" takes those
// waits out to show the drawing's own speed.
#include "interpreter/motion_executor.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "ui/canvas/canvas_model.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/canvas/simulation_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace ruvize {
namespace {

class EmptyDocument final : public CanvasModel {
public:
    StockBox stock() const override { return {200, 150, 30, 0, 0, 30}; }
    bool inches() const override { return false; }
    int pickMask() const override { return 0; }
    bool gridVisible() const override { return false; }
    double gridSpacing() const override { return 0; }
    void redrawEntities(SimulationWindow &) override {}
    const CadEntity *nearestEntity(double, double, double) override { return nullptr; }
    bool snapToEntityPoint(SimulationWindow &, int &, int &, Point3 &) override { return false; }
    void deliverPoint(const Point3 &) override {}
};

// Pixels only: the benchmark measures the drawing, not a font engine.
class PixelCanvas final : public Canvas {
public:
    PixelCanvas(int width, int height) : raster_(width, height) {}
    Raster &raster() override { return raster_; }
    void selectFont(const FontRequest &) override {}
    int textWidth(std::string_view text) override { return 8 * static_cast<int>(text.size()); }
    int textHeight() override { return 16; }
    void drawText(int, int, std::string_view, Pixel) override {}
    void drawText(int, int, std::string_view, Pixel, Pixel) override {}
    void flush() override { ++flushes; }
    std::int64_t flushes = 0;

private:
    Raster raster_;
};

class PixelHost final : public SimulationWindowHost {
public:
    PixelHost(int width, int height) : pixels(width, height) {}
    Canvas &canvas() override { return pixels; }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeStatusPanel(const PixelRect &) override {}
    PixelCanvas pixels;
};

// Counts the animation steps: every step asks the view whether to stop.
class CountingView final : public SimulationView {
public:
    explicit CountingView(SimulationView &view) : view_(view) {}
    ViewPixel project(double x, double y, double z) override { return view_.project(x, y, z); }
    void drawPath(ViewPixel from, ViewPixel to, PathColour colour) override
    {
        view_.drawPath(from, to, colour);
    }
    void drawToolMark(ViewPixel at) override
    {
        ++marks;
        view_.drawToolMark(at);
    }
    void buildToolOutline(int type, double diameter) override
    {
        view_.buildToolOutline(type, diameter);
    }
    bool stopRequested() override
    {
        ++steps;
        return view_.stopRequested();
    }
    void refresh() override { view_.refresh(); }
    std::int64_t steps = 0;
    std::int64_t marks = 0;

private:
    SimulationView &view_;
};

// A clock on which every wait is over at once: what is left is the drawing alone.
class LeapingClock final : public Clock {
public:
    std::int64_t microseconds() override { return now_ += 1000; }

private:
    std::int64_t now_ = 0;
};

// range(0): view kind; range(1): 0 the real clock, 1 a clock without waits.
void BM_AnimateEveryPixel(benchmark::State &state)
{
    EmptyDocument document;
    SteadyClock steady;
    LeapingClock leaping;
    Clock &clock = state.range(1) ? static_cast<Clock &>(leaping) : steady;
    AbsentBoard board;
    ConsoleMessageBoxes messages(std::cerr);
    const Settings settings;
    Machine machine(clock, board, messages, settings);
    MotionExecutor executor(machine);
    PixelHost host(800, 600);
    PixelHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
    SimulationWindow window(host, panelHost, static_cast<ViewKind>(state.range(0)), document,
                            settings);
    window.setFlushClock(&clock);
    // The platform paints where it takes the input: the looks are the paints of the screen.
    std::int64_t looks = 0;
    window.setStopPoll([&] { return ++looks, false; });
    const std::int64_t flushesBefore = host.pixels.flushes;
    CountingView view(window.runView());
    SimulationAnimator animator(view, clock, 0.999);
    executor.addSink(&animator);
    executor.begin(RunPlan{});
    executor.setPosition(200, 150, 50); // the machine positions lie below this
    executor.rapidTo(0, 0, 5);
    executor.changeTool({1, -10, 0, 0});
    for (auto _ : state) {
        // A zig-zag over the stock with plunges, rapid returns and an arc per row.
        for (int row = 0; row < 15 && !machine.fault().pending(); ++row) {
            const double y = row * 10.0;
            const double x = row % 2 ? 200.0 : 0.0;
            executor.feedTo(x, y, -2, 500);
            executor.feedTo(200.0 - x, y, -2, 500);
            executor.rapidTo(200.0 - x, y, 5);
        }
        executor.rapidTo(0, 0, 5);
    }
    if (machine.fault().pending())
        state.SkipWithError(machine.fault().text());
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(view.steps), benchmark::Counter::kIsRate);
    state.counters["marks_per_step"] = static_cast<double>(view.marks) /
                                       static_cast<double>(std::max<std::int64_t>(view.steps, 1));
    state.counters["looks_per_second"] =
        benchmark::Counter(static_cast<double>(looks), benchmark::Counter::kIsRate);
    state.counters["flushes_per_second"] = benchmark::Counter(
        static_cast<double>(host.pixels.flushes - flushesBefore), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimateEveryPixel)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"view", "nowait"})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruvize

BENCHMARK_MAIN();
