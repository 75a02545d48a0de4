// Pixel steps per second of the run animation at 100 % simulation speed: the tool outline
// and its Z mark are moved by inversion at every step, the path is drawn after every move,
// and the picture is shown at the display's rate (here: never, showing is the screen's cost).
#include "ui/canvas_model.h"
#include "ui/simulation_window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    void drawEntity(SimulationWindow &, const CadEntity &, int) override {}
    const CadEntity *nearestEntity(double, double, double) override { return nullptr; }
    bool snapToEntityPoint(SimulationWindow &, int &, int &, ModelPoint &) override
    {
        return false;
    }
    void deliverPoint(const ModelPoint &) override {}
};

// One move as the run animates it: one step per pixel of the largest pixel difference.
std::int64_t animateMove(SimulationWindow &window, const ModelPoint &from, const ModelPoint &to,
                         bool rapid)
{
    const ScreenPoint a = window.project(from.x, from.y, from.z);
    const ScreenPoint b = window.project(to.x, to.y, to.z);
    const int n =
        std::max({std::abs(b.x - a.x), std::abs(b.y - a.y), std::abs(b.gaugeY - a.gaugeY)});
    if (n == 0)
        return 0;
    for (int i = 0; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        const ScreenPoint p =
            window.project(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                           from.z + (to.z - from.z) * t);
        if (!(window.toolShown() && p == window.toolPoint()))
            window.moveToolTo(p);
    }
    window.drawPath(a, b, rapid);
    return n + 1;
}

void BM_AnimateAtFullSpeed(benchmark::State &state)
{
    EmptyDocument document;
    SimulationWindow window(static_cast<ViewKind>(state.range(0)), 800, 600, document, nullptr);
    window.buildToolOutline(10);
    std::int64_t steps = 0;
    for (auto _ : state) {
        // A pocket-like zig-zag over the stock with plunges.
        ModelPoint at{0, 0, 5};
        for (int row = 0; row < 15; ++row) {
            const double y = row * 10.0;
            const ModelPoint plunge{at.x, y, -2};
            steps += animateMove(window, at, plunge, false);
            const ModelPoint across{row % 2 ? 0.0 : 200.0, y, -2};
            steps += animateMove(window, plunge, across, false);
            at = {across.x, y, 5};
            steps += animateMove(window, across, at, true);
        }
        window.hideTool();
    }
    state.counters["steps_per_second"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AnimateAtFullSpeed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruvize

BENCHMARK_MAIN();
