/*
 * Checks the simulation window by reading back single pixels, the view rectangle and the status
 * panel's texts after mouse, zoom, resize and tool calls. Each test fills the shared model, builds
 * a window of its own kind and size over it and compares the raster with expected colours or with
 * an earlier copy. The cursor, rubber band and tool outline are drawn over the scene and must come
 * off again without a trace, so many tests end by comparing the whole picture with that copy. The
 * last test covers the joined picture of window and panel.
 */
#include "ui/canvas/simulation_window.h"
#include "ui/shell/system_colours.h"
#include "ui/shell/window_picture.h"

#include "fake_canvas_model.h"
#include "support/scripted_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace ruvize {
namespace {

using testing::FakeCanvasModel;

// Returns a copy, so later drawing does not change it. Pixels lie row by row: in a 400 wide
// picture the pixel (x, y) is at index y * 400 + x.
std::vector<Pixel> pixelsOf(const Raster &raster)
{
    return {raster.data(), raster.data() + raster.width() * raster.height()};
}

// The model is a member and the windows are locals of the tests, so the model outlives each window
// that refers to it.
class SimulationWindowTest : public ::testing::Test {
protected:
    // Stock 100 x 50 x 20, origin on the top face: a 400 x 300 top view shows X -20 .. 120
    // and Y -27.5 .. 77.5.
    SimulationWindowTest()
    {
        // With the origin 20 above the bottom of a 20 high stock, the top face is at Z 0 and the
        // bottom at Z -20.
        model.stockBox.length = 100;
        model.stockBox.width = 50;
        model.stockBox.height = 20;
        model.stockBox.originX = 0;
        model.stockBox.originY = 0;
        model.stockBox.originZ = 20;
    }
    FakeCanvasModel model;
};

TEST_F(SimulationWindowTest, CreationFitsTheStockAndLiftsOnlyANewSlantedView)
{
    testing::TestSimulation topSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &top = topSim.window;
    // The length limits the scale: 100 plus 20 on both sides is 140 over 400 pixels, or 0.35 mm
    // per pixel. The 300 rows then cover 105 mm, centred on Y 25, which gives -27.5 to 77.5.
    EXPECT_EQ(top.view().rect(), (ViewRect{-20, -27.5, 120, 77.5}));
    testing::TestSimulation isoSim(ViewKind::Isometric, 400, 300, model);
    SimulationWindow &iso = isoSim.window;
    // The same size of rectangle as in the top view, but 35 lower, a third of its height of 105,
    // which lifts the stock in the picture.
    EXPECT_EQ(iso.view().rect(), (ViewRect{-20, -62.5, 120, 42.5}));
    top.fitViewToStock();
    EXPECT_EQ(top.view().rect(), (ViewRect{-20, -27.5, 120, 77.5}));

    testing::TestSimulation flatSim(ViewKind::Top, 400, 100, model);
    SimulationWindow &flat = flatSim.window;
    // Here the width of the stock limits: 50 plus 10 on both sides is 70 over 100 rows, or 0.7 mm
    // per pixel, so 400 columns cover 280 mm.
    EXPECT_DOUBLE_EQ(flat.view().rect().ymin, -10);
    EXPECT_DOUBLE_EQ(flat.view().rect().ymax, 60);
    EXPECT_DOUBLE_EQ(flat.view().rect().xmax - flat.view().rect().xmin, 280);
}

// New, Open and Zoom out fit the view again: a slanted view must show the whole projected
// box, its front corner and its height included, with a margin on the limiting axis.
TEST_F(SimulationWindowTest, FittingASlantedViewShowsTheWholeStock)
{
    for (const ViewKind kind : {ViewKind::Isometric, ViewKind::Parallel})
        for (const auto &[width, height] : {std::pair{400, 300}, std::pair{400, 100}}) {
            testing::TestSimulation sim(kind, width, height, model);
            sim.window.fitViewToStock();
            // The extremes start at the opposite edges, so the first projected corner replaces
            // them. The loops then visit all eight corners of the box.
            int left = width, right = 0, top = height, bottom = 0;
            for (const double x : {0.0, 100.0})
                for (const double y : {0.0, 50.0})
                    for (const double z : {-20.0, 0.0}) {
                        const ViewPixel p = sim.window.projectPoint(x, y, z);
                        left = std::min(left, p.x);
                        right = std::max(right, p.x);
                        top = std::min(top, p.y);
                        bottom = std::max(bottom, p.y);
                    }
            // A margin of 0.2 of the extent on both sides is 0.2 / 1.4, about a seventh of the
            // picture on the limiting axis. Asking for a tenth of the shorter side leaves room for
            // rounding to pixels.
            const int margin = std::min(width, height) / 10;
            EXPECT_GE(left, 0) << static_cast<int>(kind) << " " << height;
            EXPECT_GE(top, 0) << static_cast<int>(kind) << " " << height;
            EXPECT_LT(right, width) << static_cast<int>(kind) << " " << height;
            EXPECT_LT(bottom, height) << static_cast<int>(kind) << " " << height;
            // The axis that limits the scale keeps a margin of 0.2 of the extent on both sides.
            EXPECT_TRUE(left >= margin || top >= margin);
        }
}

TEST_F(SimulationWindowTest, RepaintDrawsTheSceneAndTheEntitiesInTheirColours)
{
    model.addLine(10, 10, 0, 60, 10, 0);
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    // A reference, not a copy, so the checks in the loop see what each refresh has drawn.
    const Raster &raster = window.raster();
    // Each repaint draws in the colour set the settings hold then, as after the Options dialog.
    for (ColourSet set : {ColourSet::Windows, ColourSet::Traditional}) {
        windowSim.settings.setColourSet(set);
        window.refresh();
        const ViewPixel onLine = window.projectPoint(35, 10, 0);
        // Despite its name this point is halfway up the right edge of the stock, at X 100, Y 25.
        const ViewPixel farCorner = window.projectPoint(100, 25, 0);
        EXPECT_EQ(raster.pixel(onLine.x, onLine.y), pixelOf(colourOf(0, set)));
        EXPECT_EQ(raster.pixel(farCorner.x, farCorner.y), pixelOf(colourOf(5, set)));
        // At 0.35 mm per pixel row 10 is Y 77.5 - 3.5 = 74, above the stock's edge at Y 50, so
        // only the background shows there.
        EXPECT_EQ(raster.pixel(200, 10), pixelOf(colourOf(2, set)));
        EXPECT_EQ(raster.pixel(20, 25), pixelOf(colourOf(6, set)));
    }
}

TEST_F(SimulationWindowTest, CursorDrawnTwiceLeavesThePicture)
{
    model.addLine(10, 10, 0, 60, 10, 0);
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    window.mouseMove(150, 120);
    const std::vector<Pixel> withCursor = pixelsOf(window.raster());
    EXPECT_NE(withCursor, clean);
    // Column 398 is far from the cursor at column 150: the horizontal line of the cross-hair runs
    // on to the edge of the picture.
    EXPECT_NE(window.raster().pixel(398, 120), clean[120 * 400 + 398]);
    window.toggleCrosshair();
    EXPECT_EQ(pixelsOf(window.raster()), clean);
    window.toggleCrosshair();
    EXPECT_EQ(pixelsOf(window.raster()), withCursor);
    // A position outside the picture takes the cross-hair away; other tests use the same call
    // before they compare with the untouched picture.
    window.mouseMove(-1, -1);
    EXPECT_EQ(pixelsOf(window.raster()), clean);
}

TEST_F(SimulationWindowTest, BandSurvivesARepaintAndMovesCleanly)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    window.mouseMove(100, 100);
    // The band is anchored at (50, 50) and its other corner follows the mouse. The last argument
    // chooses the shape: 1 gives the rectangle, 0 further down gives a line.
    window.setRubberBand(50, 50, 1);
    EXPECT_EQ(window.bandMode(), BandMode::Rectangle);
    window.mouseMove(200, 150);
    window.refresh();
    // The rectangle's top edge is shown, the cross-hair is not.
    EXPECT_NE(window.raster().pixel(120, 50), clean[50 * 400 + 120]);
    // Row 150 is the mouse's row, where the horizontal line of a cross-hair would pass, outside
    // the rectangle that ends at column 200.
    EXPECT_EQ(window.raster().pixel(300, 150), clean[150 * 400 + 300]);
    window.mouseMove(220, 160);
    EXPECT_EQ(window.raster().pixel(200, 100), clean[100 * 400 + 200]); // the old right edge
    EXPECT_NE(window.raster().pixel(220, 100), clean[100 * 400 + 220]);
    window.clearRubberBand();
    EXPECT_EQ(window.bandMode(), BandMode::None);
    window.mouseMove(-1, -1);
    EXPECT_EQ(pixelsOf(window.raster()), clean);

    window.mouseMove(100, 100);
    window.setRubberBand(50, 50, 0);
    window.mouseMove(300, 250);
    // The line runs from (50, 50) to (300, 250), falling 0.8 rows per column, so at column 175 it
    // is at row 50 + 125 * 0.8 = 150.
    EXPECT_NE(window.raster().pixel(175, 150), clean[150 * 400 + 175]); // on the band line
    window.clearRubberBand();
    window.mouseMove(-1, -1);
    EXPECT_EQ(pixelsOf(window.raster()), clean);
}

TEST_F(SimulationWindowTest, NearestEntityIsHighlightedAndRestoredWhenTheMouseMovesOn)
{
    model.addLine(10, 10, 0, 60, 10, 0);
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    const ViewPixel middle = window.projectPoint(35, 10, 0);
    const ViewPixel elsewhere = window.projectPoint(20, 10, 0);
    // With this mask the model lets the window look for entities under the mouse; it is set after
    // the clean copy was taken.
    model.mask = 1;
    window.mouseMove(middle.x, middle.y);
    ASSERT_NE(window.highlightedEntity(), nullptr);
    // The cross-hair runs along the line and inverts it.
    EXPECT_EQ(window.raster().pixel(elsewhere.x, elsewhere.y),
              pixelOf(colourOf(3, ColourSet::Windows)) ^ 0xFFFFFFu);
    // Moving along the same entity must neither drop the highlight nor leave stray pixels: the row
    // just below the line still has the background colour.
    window.mouseMove(middle.x + 1, middle.y); // still the same entity
    EXPECT_EQ(window.highlightedEntity(), model.lines[0].get());
    EXPECT_EQ(window.raster().pixel(elsewhere.x + 3, elsewhere.y + 1),
              pixelOf(colourOf(2, ColourSet::Windows)));
    // Far from the line the entity gets back its normal colour, and the cross-hair no longer
    // covers the pixel that is read.
    window.mouseMove(300, 250);
    EXPECT_EQ(window.highlightedEntity(), nullptr);
    EXPECT_EQ(window.raster().pixel(elsewhere.x, elsewhere.y),
              pixelOf(colourOf(0, ColourSet::Windows)));
    window.mouseMove(-1, -1);
    EXPECT_EQ(pixelsOf(window.raster()), clean);
}

TEST_F(SimulationWindowTest, SnapSquareMarksANearEntityPointDuringPointLocation)
{
    model.addLine(10, 10, 0, 60, 10, 0);
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    model.mask = 4;
    // Snapping goes by distance in pixels: 2 across and 1 up from the end of the line is near
    // enough, 30 both ways is not.
    const ViewPixel end = window.projectPoint(60, 10, 0);
    window.mouseMove(end.x + 2, end.y - 1);
    EXPECT_TRUE(window.snapMarkShown());
    // A corner of the square, 3 pixels left of and below the end point. The cross-hair is at
    // column end.x + 2 and row end.y - 1, so it cannot be what changed this pixel.
    EXPECT_NE(window.raster().pixel(end.x - 3, end.y + 3), clean[(end.y + 3) * 400 + end.x - 3]);
    window.mouseMove(end.x + 30, end.y + 30);
    EXPECT_FALSE(window.snapMarkShown());
    window.mouseMove(-1, -1);
    EXPECT_EQ(pixelsOf(window.raster()), clean);
}

TEST_F(SimulationWindowTest, ClickDeliversGridRoundedOrSnappedPoints)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    window.zoomToWindow(0, -30, 0, 40, 0, 0); // 0.1 mm per pixel, X 0 .. 40, Y -30 .. 0
    model.grid = true;
    model.spacing = 10;
    window.leftButtonDown(149, 150); // (14.9, -15)
    ASSERT_EQ(model.delivered.size(), 1u);
    // With a spacing of 10, X 14.9 goes to 10, and Y -15, halfway between two grid lines, goes to
    // -20.
    EXPECT_DOUBLE_EQ(model.delivered[0].x, 10);
    EXPECT_DOUBLE_EQ(model.delivered[0].y, -20);
    model.grid = false;
    window.leftButtonDown(149, 150);
    EXPECT_NEAR(model.delivered[1].x, 14.9, 1e-9);
    EXPECT_NEAR(model.delivered[1].y, -15, 1e-9);
    EXPECT_EQ(window.statusPanel().rowText(7), "X14.90");

    model.addLine(5, -5, 0, 20, -10, 5);
    model.mask = 4;
    model.grid = true;
    const ViewPixel end = window.projectPoint(20, -10, 5);
    // The click is at X 20.3, Y -9.8, which the grid would also round to 20 and -10. The Z of 5 is
    // what shows that the entity's end point was taken and not the grid point.
    window.leftButtonDown(end.x + 3, end.y - 2);
    EXPECT_DOUBLE_EQ(model.delivered[2].x, 20);
    EXPECT_DOUBLE_EQ(model.delivered[2].y, -10);
    EXPECT_DOUBLE_EQ(model.delivered[2].z, 5);
}

TEST_F(SimulationWindowTest, IsometricClickGivesTheTopMappingOfThePixel)
{
    testing::TestSimulation isoSim(ViewKind::Isometric, 400, 300, model);
    SimulationWindow &iso = isoSim.window;
    // The middle pixel gives the middle of the view rectangle, here X 50, Y -10, with Z 0. The
    // click is read as in a top view; the slanted projection is not reversed.
    iso.leftButtonDown(200, 150);
    const ViewRect &rect = iso.view().rect();
    ASSERT_EQ(model.delivered.size(), 1u);
    EXPECT_DOUBLE_EQ(model.delivered[0].x, (rect.xmin + rect.xmax) / 2);
    EXPECT_DOUBLE_EQ(model.delivered[0].y, (rect.ymin + rect.ymax) / 2);
    EXPECT_DOUBLE_EQ(model.delivered[0].z, 0);
}

TEST_F(SimulationWindowTest, CursorPositionIsShownInProgramUnits)
{
    // Set before the window is created, since the panel's number of decimals is checked straight
    // after that.
    model.inch = true;
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    EXPECT_EQ(window.statusPanel().decimals(), 3);
    // Positions are passed in millimetres whatever the program's unit; only the panel converts, so
    // 25.4 reads as 1.000 and -12.7 as -0.500.
    window.moveCursorTo(25.4, -12.7, 2.54);
    EXPECT_EQ(window.statusPanel().rowText(7), "X1.000");
    EXPECT_EQ(window.statusPanel().rowText(8), "Y-0.500");
    EXPECT_EQ(window.statusPanel().rowText(9), "Z0.100");
    const ViewPixel at = window.projectPoint(25.4, -12.7, 2.54);
    EXPECT_EQ(window.crosshairX(), at.x);
    EXPECT_EQ(window.crosshairY(), at.y);
}

TEST_F(SimulationWindowTest, MouseMoveShowsTheGridRoundedPosition)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    window.zoomToWindow(0, -30, 0, 40, 0, 0);
    model.grid = true;
    model.spacing = 10;
    // The same pixel as in the click test, X 14.9 and Y -15, so a move shows the rounded position
    // that a click would deliver.
    window.mouseMove(149, 150);
    EXPECT_EQ(window.statusPanel().rowText(7), "X10.00");
    EXPECT_EQ(window.statusPanel().rowText(8), "Y-20.00");
}

TEST_F(SimulationWindowTest, ToolOutlineAndZMarkMoveByInversion)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    const std::vector<Pixel> clean = pixelsOf(window.raster());
    window.buildToolOutline(10);
    const ViewPixel first = window.projectPoint(0, 0, 0);
    // A different Z from the first position, so that the mark at the left edge, at row gaugeY, has
    // to move as well.
    const ViewPixel second = window.projectPoint(30, 20, -5);
    window.moveToolTo(first);
    EXPECT_NE(pixelsOf(window.raster()), clean);
    EXPECT_NE(window.raster().pixel(5, first.gaugeY), clean[first.gaugeY * 400 + 5]);
    window.moveToolTo(second);
    EXPECT_EQ(window.raster().pixel(5, first.gaugeY), clean[first.gaugeY * 400 + 5]);
    EXPECT_NE(window.raster().pixel(5, second.gaugeY), clean[second.gaugeY * 400 + 5]);
    window.hideTool();
    EXPECT_FALSE(window.toolShown());
    EXPECT_EQ(pixelsOf(window.raster()), clean);
}

TEST_F(SimulationWindowTest, RapidPathIsRedAndFeedPathIsGreen)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    window.buildToolOutline(10);
    const ViewPixel a = window.projectPoint(0, 40, 0);
    const ViewPixel b = window.projectPoint(60, 40, 0);
    const ViewPixel c = window.projectPoint(60, 10, 0);
    // The tool moves to the end of a segment before the segment is drawn, so the path is drawn
    // while the outline lies over it. Hiding the tool must then not disturb the path's colours.
    window.moveToolTo(b);
    window.drawPath(a, b, kRapidPathColour);
    window.moveToolTo(c);
    window.drawPath(b, c, kFeedPathColour);
    window.hideTool();
    // The whole path stays in its colour where the outline crossed it.
    for (int x = a.x; x < b.x; ++x)
        EXPECT_EQ(window.raster().pixel(x, a.y), pixelOf(255, 0, 0)) << x;
    // Starts at the corner pixel that both segments share: it is green because the feed path was
    // drawn last. The loop above leaves it out for that reason.
    for (int y = b.y; y < c.y; ++y)
        EXPECT_EQ(window.raster().pixel(b.x, y), pixelOf(0, 255, 0)) << y;
    // Drawn paths are not part of the scene, so a repaint removes them and the background shows
    // again.
    window.refresh();
    EXPECT_EQ(window.raster().pixel((a.x + b.x) / 2, a.y),
              pixelOf(colourOf(2, ColourSet::Windows)));
}

TEST_F(SimulationWindowTest, PictureIsShownAtTheDisplayRateNotPerStep)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    ruvize::testing::VirtualClock clock(0);
    window.setFlushClock(&clock, 16667);
    int looks = 0;
    // Counts the looks at the input and always answers that no stop is wanted.
    window.setStopPoll([&] { return ++looks, false; });
    const int before = windowSim.host.fake().flushes;
    auto shown = [&] { return windowSim.host.fake().flushes - before; };
    window.buildToolOutline(6);
    // Steps within one display interval: one look at the input, one showing.
    for (int i = 0; i < 1000; ++i) {
        // The virtual clock stands still during the loop, so all 1000 steps fall within one
        // interval, whatever the speed of the computer.
        window.toggleToolMark(window.projectPoint(i * 0.1, 0, 0));
        EXPECT_FALSE(window.stopRequested());
    }
    EXPECT_EQ(shown(), 1);
    EXPECT_EQ(looks, 1);
    // 17000 is just past the interval of 16667, so the first call looks and shows again, and the
    // second finds the new interval barely begun.
    clock.advance(17000);
    window.stopRequested();
    window.stopRequested();
    EXPECT_EQ(shown(), 2);
    EXPECT_EQ(looks, 2);
    // The end of every move is shown.
    window.drawPath(window.projectPoint(0, 0, 0), window.projectPoint(9, 0, 0), kFeedPathColour);
    EXPECT_EQ(shown(), 3);
    window.refresh();
    EXPECT_EQ(shown(), 4);
}

TEST_F(SimulationWindowTest, ResizeKeepsTheLimitingAxisAndMovesThePanel)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 100, model);
    SimulationWindow &window = windowSim.window;
    window.resize(800, 100);
    EXPECT_DOUBLE_EQ(window.view().rect().ymin, -10);
    EXPECT_DOUBLE_EQ(window.view().rect().ymax, 60);
    // The height still limits, so the scale stays at 0.7 mm per pixel and 800 columns cover 560
    // mm.
    EXPECT_DOUBLE_EQ(window.view().rect().xmax - window.view().rect().xmin, 560);
    EXPECT_EQ(window.raster().width(), 800);
    EXPECT_EQ(window.statusPanelX(), 800 - 83);
    EXPECT_EQ(windowSim.host.panelRect, (PixelRect{717, 0, 800, 221}));
    // Column 500 did not exist in the 400 wide picture, so the added part must have been painted
    // too.
    EXPECT_EQ(window.raster().pixel(500, 50), pixelOf(colourOf(2, ColourSet::Windows)));

    // Minimizing and restoring gives the same view back.
    const ViewRect before = window.view().rect();
    // Minimizing reports a size of 0 x 0, which must not reach the view, or its scale would be
    // lost.
    window.resize(0, 0, SizeKind::Minimized);
    window.resize(800, 100, SizeKind::Restored);
    EXPECT_EQ(window.view().rect(), before);
}

TEST_F(SimulationWindowTest, ZoomToAWindowAndTinyWindowsOnlyRepaint)
{
    testing::TestSimulation windowSim(ViewKind::Top, 400, 300, model);
    SimulationWindow &window = windowSim.window;
    // The corners may come in either order and their Z does not matter. X 10 to 30 over 400 pixels
    // is 0.05 mm per pixel, so 300 rows cover 15 mm around Y 15: 7.5 to 22.5.
    window.zoomToWindow(30, 20, 7, 10, 10, -3);
    EXPECT_EQ(window.view().rect(), (ViewRect{10, 7.5, 30, 22.5}));
    // Only 0.005 wide, too narrow to zoom to, so the earlier view stays although the window is 30
    // high.
    window.zoomToWindow(10, 10, 0, 10.005, 40, 0);
    EXPECT_EQ(window.view().rect(), (ViewRect{10, 7.5, 30, 22.5}));
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// The panel is 83 x 221 at the right edge of a 300 wide picture, so it covers columns 217 to 299
// and rows 0 to 220. Points outside that, such as (250, 240), come from the window's own raster.
TEST(WindowPicture, ShowsTheStatusPanelInTheTopRightCorner)
{
    testing::FakeCanvasModel model;
    testing::TestSimulation windowSim(ViewKind::Top, 300, 250, model);
    SimulationWindow &window = windowSim.window;
    const Raster picture = windowPicture(window);
    ASSERT_EQ(picture.width(), 300);
    ASSERT_EQ(picture.height(), 250);
    EXPECT_EQ(picture.pixel(217, 0), kBlackPixel); // the panel's frame
    EXPECT_EQ(picture.pixel(299, 220), kBlackPixel);
    EXPECT_EQ(picture.pixel(250, 40), pixelOf(192, 192, 192));
    EXPECT_EQ(picture.pixel(250, 240), window.raster().pixel(250, 240));
    EXPECT_EQ(picture.pixel(100, 100), window.raster().pixel(100, 100));

    Raster small(50, 30, kWhitePixel);
    blit(small, 40, -200, window.statusPanel().raster()); // clipped on two sides
    // Target minus offset gives the source pixel: 45 - 40 = 5 and 10 + 200 = 210. Column 39 lies
    // left of the panel and stays white.
    EXPECT_EQ(small.pixel(45, 10), window.statusPanel().raster().pixel(5, 210));
    EXPECT_EQ(small.pixel(39, 10), kWhitePixel);
}

} // namespace
} // namespace ruvize
