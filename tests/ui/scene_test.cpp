#include "ui/canvas/canvas_cursor.h"
#include "ui/canvas/scene_painter.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace ruvize {
namespace {

std::vector<Pixel> pixelsOf(const Raster &raster)
{
    return {raster.data(), raster.data() + raster.width() * raster.height()};
}

class ScenePainterTest : public ::testing::Test {
protected:
    // Stock 100 x 50 x 20 with the origin on the top face: the fitted 400 x 300 top view has
    // 400 / 140 pixels per millimetre, X from -20 and Y from -27.5; a slanted view is shifted
    // up by a third as when it is created.
    void paint(ViewKind kind)
    {
        stock.length = 100;
        stock.width = 50;
        view = ViewProjection(kind, 400, 300);
        view.fitToStock(stock, kind != ViewKind::Top);
        paintScene(raster, view, stock, nullptr, colours);
    }
    ColourSet colours = ColourSet::Windows;
    StockBox stock;
    ViewProjection view{ViewKind::Top, 400, 300};
    Raster raster{400, 300};
};

TEST_F(ScenePainterTest, ColourSetsGiveBackgroundStockAndTriadColours)
{
    for (ColourSet set : {ColourSet::Windows, ColourSet::Traditional}) {
        colours = set;
        paint(ViewKind::Top);
        const Pixel background = pixelOf(colourOf(2, set));
        EXPECT_EQ(raster.pixel(200, 5), background);
        // Stock corner (0, 0) and the far corner's edge.
        const ViewPixel corner = view.project(0, 0, 0, stock.originZ);
        EXPECT_EQ(raster.pixel(corner.x + 100, corner.y), pixelOf(colourOf(5, set)));
        EXPECT_EQ(raster.pixel(view.project(50, 50, 0, 20).x, view.project(50, 50, 0, 20).y),
                  pixelOf(colourOf(5, set)));
        // The Z arrow shaft and the triad's Y arrow (drawn over the stock edge at X = 0).
        EXPECT_EQ(raster.pixel(20, 25), pixelOf(colourOf(6, set)));
        EXPECT_EQ(raster.pixel(corner.x, corner.y - 10), pixelOf(colourOf(6, set)));
    }
    EXPECT_EQ(pixelOf(colourOf(2, ColourSet::Traditional)), kBlackPixel);
}

TEST_F(ScenePainterTest, GaugeHasTwoRailsAndTicksAtStockBottomAndTop)
{
    paint(ViewKind::Top);
    const Pixel stockColour = pixelOf(colourOf(5, colours));
    // Lines leave their last pixel out, as every line of the views does.
    for (int y : {0, 150, 298}) {
        EXPECT_EQ(raster.pixel(10, y), stockColour);
        EXPECT_EQ(raster.pixel(11, y), stockColour);
    }
    EXPECT_EQ(raster.pixel(10, 299), pixelOf(colourOf(2, colours)));
    EXPECT_EQ(raster.pixel(5, 225), stockColour);
    // 20 mm high at 300 / 105 pixels per millimetre: trunc(225 - 57.14) = 167.
    EXPECT_EQ(raster.pixel(5, 167), stockColour);
    EXPECT_EQ(raster.pixel(5, 168), pixelOf(colourOf(2, colours)));
}

// A stock whose height no gauge can show, or with no length or width to fit the view to,
// keeps its bottom tick and rails; the top tick lies far outside the window.
TEST_F(ScenePainterTest, GaugeOfAnOutsizedStockStaysInsideThePicture)
{
    const Pixel stockColour = pixelOf(colourOf(5, colours));
    const StockBox outsized[] = {{100, 50, 1e10, 0, 0, 0}, {0, 0, 20, 0, 0, 0}};
    for (const StockBox &box : outsized) {
        view = ViewProjection(ViewKind::Top, 400, 300);
        view.fitToStock(box, false);
        Raster picture(400, 300);
        paintScene(picture, view, box, nullptr, ColourSet::Windows);
        EXPECT_EQ(picture.pixel(5, 225), stockColour);
        EXPECT_EQ(picture.pixel(10, 150), stockColour);
        int ticks = 0;
        for (int y = 0; y < 300; ++y)
            ticks += picture.pixel(5, y) == stockColour;
        EXPECT_EQ(ticks, 1) << box.height;
    }
}

TEST_F(ScenePainterTest, IsometricStockShowsItsHeight)
{
    paint(ViewKind::Isometric);
    const Pixel stockColour = pixelOf(colourOf(5, colours));
    // A vertical edge of the box at the corner (100, 0): from the bottom to the top face.
    const ViewPixel bottom = view.project(100, 0, -20, 20);
    const ViewPixel top = view.project(100, 0, 0, 20);
    ASSERT_GT(bottom.y - top.y, 30);
    EXPECT_EQ(raster.pixel(top.x, (top.y + bottom.y) / 2), stockColour);
}

TEST_F(ScenePainterTest, CursorFiguresDrawnTwiceLeaveThePicture)
{
    paint(ViewKind::Top);
    const std::vector<Pixel> before = pixelsOf(raster);
    CanvasCursor cursor;
    cursor.moveTo(150, 120);
    for (BandMode mode : {BandMode::None, BandMode::Line, BandMode::Rectangle}) {
        cursor.setBand(40, 260, mode);
        cursor.invertFigures(raster);
        EXPECT_NE(pixelsOf(raster), before);
        const bool crossHair = mode != BandMode::Rectangle;
        EXPECT_EQ(raster.pixel(390, 120) != before[120 * 400 + 390], crossHair);
        if (mode == BandMode::Rectangle) {
            EXPECT_NE(raster.pixel(100, 260), before[260 * 400 + 100]);
        }
        cursor.invertFigures(raster);
        EXPECT_EQ(pixelsOf(raster), before);
    }
    CanvasCursor::invertSnapSquare(raster, 200, 200);
    EXPECT_NE(raster.pixel(197, 197), before[197 * 400 + 197]);
    EXPECT_EQ(raster.pixel(200, 200), before[200 * 400 + 200]);
    CanvasCursor::invertSnapSquare(raster, 200, 200);
    EXPECT_EQ(pixelsOf(raster), before);
}

} // namespace
} // namespace ruvize
