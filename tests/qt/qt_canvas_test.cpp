#include "qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace ruvize {
namespace {

struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
};

Extent extentOf(const Raster &raster, Pixel colour)
{
    Extent e;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            if (raster.pixel(x, y) == colour) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
                ++e.count;
            }
    return e;
}

TEST(QtCanvas, WritesTextBelowAndRightOfItsPointInItsColourOnly)
{
    const Pixel red = pixelOf(255, 0, 0);
    QtCanvas canvas(200, 60);
    canvas.selectFont({"Arial", 15, false});
    canvas.drawText(100, 20, "+Z", red);
    const Extent e = extentOf(canvas.raster(), red);
    ASSERT_GT(e.count, 10);
    EXPECT_GE(e.left, 100);
    EXPECT_LE(e.right, 100 + canvas.textWidth("+Z"));
    EXPECT_GE(e.top, 20);
    EXPECT_LT(e.bottom, 20 + canvas.textHeight());
    // Transparent background: only the glyphs changed, in pure colour.
    EXPECT_EQ(extentOf(canvas.raster(), kWhitePixel).count + e.count, 200 * 60);
}

TEST(QtCanvas, OpaqueTextFillsItsCell)
{
    const Pixel grey = pixelOf(192, 192, 192);
    QtCanvas canvas(200, 60);
    canvas.selectFont({"Courier New", 0, false});
    canvas.drawText(10, 10, "AB", kBlackPixel, grey);
    const Extent cell = extentOf(canvas.raster(), grey);
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 10);
    EXPECT_EQ(cell.bottom, 10 + canvas.textHeight() - 1);
    EXPECT_GT(canvas.textWidth("AB"), canvas.textWidth("A"));
}

// A font's pixel height is its cell height, as the windows' layouts count it: the text of a
// 15-pixel row stays inside that row, and the status panel's row fill clears what it wrote.
TEST(QtCanvas, TextStaysInsideTheCellOfItsPixelHeight)
{
    struct Case {
        FontRequest font;
        int cell;
    };
    for (const Case &c : {Case{{"Arial", 15, false}, 15}, Case{{"Courier New", 15, false}, 15},
                          Case{{"System", 0, false}, 16}}) {
        QtCanvas canvas(200, 60);
        canvas.selectFont(c.font);
        EXPECT_LE(canvas.textHeight(), c.cell) << c.font.family;
        canvas.drawText(8, 20, "X-84.00 Tg", kBlackPixel);
        const Extent ink = extentOf(canvas.raster(), kBlackPixel);
        ASSERT_GT(ink.count, 10) << c.font.family;
        EXPECT_GE(ink.top, 20) << c.font.family;
        EXPECT_LT(ink.bottom, 20 + c.cell) << c.font.family;
    }
    QtCanvas canvas(200, 60);
    canvas.selectFont({"Arial", 15, false});
    canvas.drawText(8, 26, "X-84.00", kBlackPixel);
    const Extent digits = extentOf(canvas.raster(), kBlackPixel);
    // A status row writes at a + 6 and clears a + 7 to a + 18 before the next value.
    EXPECT_GE(digits.top, 26 + 1);
    EXPECT_LE(digits.bottom, 26 + 12);
}

// The windows resize their raster directly (the simulation window does on every resize); the
// text drawn afterwards must land in the new picture, not in the memory the old one had.
TEST(QtCanvas, TextAfterTheRasterChangedSizeLandsInTheNewPicture)
{
    const Pixel red = pixelOf(255, 0, 0);
    for (const auto &[width, height] : {std::pair{400, 300}, std::pair{40, 30}}) {
        QtCanvas canvas(120, 90);
        canvas.selectFont({"Arial", 15, false});
        canvas.raster().resize(width, height);
        canvas.drawText(8, 6, "-Z", red);
        const Extent e = extentOf(canvas.raster(), red);
        ASSERT_GT(e.count, 10) << width;
        EXPECT_GE(e.left, 8) << width;
        EXPECT_LE(e.right, 8 + canvas.textWidth("-Z")) << width;
        EXPECT_GE(e.top, 6) << width;
        EXPECT_LT(e.bottom, 6 + canvas.textHeight()) << width;
        EXPECT_EQ(canvas.image().size(), QSize(width, height));
    }
}

TEST(QtCanvas, AsksForOneUpdateUntilThePictureIsPainted)
{
    int updates = 0;
    QtCanvas canvas(20, 20, [&updates] { ++updates; });
    for (int move = 0; move < 1000; ++move)
        canvas.flush();
    EXPECT_EQ(updates, 1);
    canvas.painted();
    canvas.flush();
    canvas.flush();
    EXPECT_EQ(updates, 2);
}

} // namespace
} // namespace ruvize
