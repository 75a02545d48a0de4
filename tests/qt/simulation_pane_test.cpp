#include "document/nc_program.h"
#include "platform/clock.h"
#include "qt/raster_window_host.h"
#include "qt/simulation_pane.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

class SimulationPaneTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program{messages, dir.path()};
    const Settings settings;
    SteadyClock clock;
};

// The labels and arrows of the Z axis stand at fixed pixels; after any resize they must be in
// the picture exactly as a window made at that size draws them.
TEST_F(SimulationPaneTest, LabelsAfterAResizeAreDrawnAsInAWindowMadeAtThatSize)
{
    SimulationPane pane(ViewKind::Top, 300, 200, program, settings, {}, clock);
    pane.show();
    for (const auto &[width, height] : {std::pair{640, 480}, std::pair{200, 240}}) {
        pane.resize(width, height);
        ASSERT_EQ(pane.window().raster().width(), width);

        ProgramCanvasModel model(program, {});
        RasterWindowHost host(width, height);
        RasterWindowHost panelHost(StatusPanel::kWidth, StatusPanel::kHeight);
        SimulationWindow fresh(host, panelHost, ViewKind::Top, model, settings);

        int differing = 0;
        int ink = 0;
        const Raster &shown = pane.window().raster();
        const Pixel background = fresh.raster().pixel(40, 60);
        for (const int top : {14, height - 36})
            for (int y = top; y < top + 22; ++y)
                for (int x = 14; x < 50; ++x) {
                    differing += shown.pixel(x, y) != fresh.raster().pixel(x, y);
                    ink += fresh.raster().pixel(x, y) != background;
                }
        EXPECT_EQ(differing, 0) << width << " x " << height;
        EXPECT_GT(ink, 40) << "the labels and arrows are in the compared areas";
    }
}

} // namespace
} // namespace ruvize
