/*
 * Draws the same text left-aligned and centred on white rasters and measures the box and number of
 * the coloured pixels to check where the glyphs land.
 */
#include "qt/raster_text_painter.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

// The bounds start inverted, so the first match sets all four; with no match, count stays 0 and
// right is less than left.
struct Extent {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, count = 0;
};

// Only exact matches count. A blended edge pixel would be neither red nor white, and the two
// counts would fall short of 200 * 60 = 12000.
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

TEST(RasterTextPainter, WritesBelowItsPointAndCentresWhenAsked)
{
    const Pixel red = pixelOf(255, 0, 0);
    RasterTextPainter text;
    Raster left(200, 60);
    text.drawText(left, 100, 20, "+Z", red, TextAlign::Left);
    const Extent a = extentOf(left, red);
    ASSERT_GT(a.count, 10);
    EXPECT_GE(a.left, 100);
    EXPECT_GE(a.top, 20);
    EXPECT_LT(a.bottom, 20 + 15);

    Raster centred(200, 60);
    text.drawText(centred, 100, 20, "+Z", red, TextAlign::Centre);
    const Extent b = extentOf(centred, red);
    EXPECT_LT(b.left, 100);
    EXPECT_GT(b.right, 100);
    // Transparent background: nothing but the glyphs changed.
    EXPECT_EQ(extentOf(centred, kWhitePixel).count + b.count, 200 * 60);
}

} // namespace
} // namespace ruvize
