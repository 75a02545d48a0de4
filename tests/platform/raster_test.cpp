/*
 * Checks line drawing, inverting, clipping and rectangle filling on small rasters by counting and
 * comparing pixels. A new raster is taken to be white all over, so whatever is not white was
 * drawn. Clipped lines are compared with the same line in a larger raster, and lines drawn by rows
 * with a plain reference walk that sets one pixel at a time.
 */
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace ruvize {
namespace {

const Pixel kRed = pixelOf(255, 0, 0);

int countOf(const Raster &raster, Pixel colour)
{
    int count = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x)
            count += raster.pixel(x, y) == colour;
    return count;
}

TEST(Raster, LineCoversItsStartButNotItsEnd)
{
    struct Case {
        int x0, y0, x1, y1;
        int expectedPixels;
    };
    // The pixel count is the larger of the two distances: (0, 0) to (6, 4) gives 6, (9, 9) to (1,
    // 2) gives 8, and a line without length gives none.
    for (const Case &c : std::vector<Case>{
             {2, 3, 8, 3, 6}, {5, 9, 5, 1, 8}, {0, 0, 6, 4, 6}, {9, 9, 1, 2, 8}, {4, 4, 4, 4, 0}}) {
        Raster raster(12, 12);
        raster.drawLine(c.x0, c.y0, c.x1, c.y1, kRed, RasterOp::Copy);
        EXPECT_EQ(countOf(raster, kRed), c.expectedPixels) << c.x0 << "," << c.y0;
        if (c.expectedPixels > 0) {
            EXPECT_EQ(raster.pixel(c.x0, c.y0), kRed);
            EXPECT_EQ(raster.pixel(c.x1, c.y1), kWhitePixel);
        }
    }
}

TEST(Raster, JoinedInvertedLinesTouchACornerOnce)
{
    Raster raster(10, 10);
    // Inverting shows double drawing: a white pixel touched once turns black, touched twice it is
    // white again.
    Pen pen(raster, kBlackPixel, RasterOp::Invert);
    pen.moveTo(1, 1);
    pen.lineTo(6, 1);
    pen.lineTo(6, 6);
    pen.lineTo(1, 6);
    pen.lineTo(1, 1);
    EXPECT_EQ(raster.pixel(6, 1), kBlackPixel);
    EXPECT_EQ(raster.pixel(1, 1), kBlackPixel);
    // Four sides of 5 pixels each, since each side leaves its end to the next one.
    EXPECT_EQ(countOf(raster, kBlackPixel), 20);
}

TEST(Raster, InvertingTwiceRestoresAnyPicture)
{
    Raster raster(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            raster.plot(x, y,
                        pixelOf(static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                                static_cast<std::uint8_t>((x * y) % 256)),
                        RasterOp::Copy);
    const std::vector<Pixel> before(raster.data(), raster.data() + 40 * 30);
    // The two lines cross inside the raster, so a pixel may be inverted by both; after two passes
    // each has still been flipped an even number of times.
    for (int pass = 0; pass < 2; ++pass) {
        raster.drawLine(-5, 40, 50, -7, 0, RasterOp::Invert);
        raster.drawLine(3, 3, 30, 20, 0, RasterOp::Invert);
    }
    EXPECT_EQ(std::vector<Pixel>(raster.data(), raster.data() + 40 * 30), before);
    raster.drawLine(3, 3, 30, 20, 0, RasterOp::Invert);
    // Row 3 of a picture 40 wide starts at 120, so this is element 123. The mask flips the three
    // colour bytes and leaves the top byte alone.
    EXPECT_EQ(raster.pixel(3, 3), before[3 * 40 + 3] ^ 0x00FFFFFFu);
}

TEST(Raster, ClipsLinesThatReachFarOutside)
{
    Raster raster(20, 10);
    raster.drawLine(-100000000, 4, 100000000, 4, kRed, RasterOp::Copy);
    EXPECT_EQ(countOf(raster, kRed), 20);
    Raster steep(20, 10);
    // Same slope as from (10, 0) to (10 + 1, 1e6): crosses the raster near x = 10.
    steep.drawLine(10, -50000000, 13, 50000000, kRed, RasterOp::Copy);
    // The line is steep, so it sets one pixel in each of the 10 rows.
    EXPECT_EQ(countOf(steep, kRed), 10);
    // Row 5 is step 50000005 of 100000000. The line has moved 3 * 0.50000005, just over 1.5
    // columns, which rounds to 2 and gives x = 12.
    EXPECT_EQ(steep.pixel(12, 5), kRed);
    // One line passes above the raster, the other to the right of its last column, 19.
    Raster beside(20, 10);
    beside.drawLine(-50, -5, 70, -5, kRed, RasterOp::Copy);
    beside.drawLine(25, -50, 25, 50, kRed, RasterOp::Copy);
    EXPECT_EQ(countOf(beside, kRed), 0);
}

TEST(Raster, ClippedLinesKeepThePixelsOfTheUnclippedOnes)
{
    // The same lines in a large raster and, shifted, in a small window onto it.
    struct Case {
        int x0, y0, x1, y1;
    };
    for (const Case &c : std::vector<Case>{
             {3, 7, 95, 61}, {90, 2, 4, 80}, {50, 99, 51, 0}, {0, 40, 99, 41}, {10, 90, 80, 5}}) {
        Raster large(100, 100);
        large.drawLine(c.x0, c.y0, c.x1, c.y1, kRed, RasterOp::Copy);
        Raster window(30, 25);
        // The window shows columns 35 to 64 and rows 30 to 54 of the large raster. A clipped line
        // must keep the rounding of the whole line; one started afresh at the window's edge would
        // take its sideways steps in other places.
        window.drawLine(c.x0 - 35, c.y0 - 30, c.x1 - 35, c.y1 - 30, kRed, RasterOp::Copy);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(window.pixel(x, y), large.pixel(x + 35, y + 30))
                    << c.x0 << "," << c.y0 << " at " << x << "," << y;
    }
}

// Step k of a line plotted as the walk defines it, each pixel on its own (the raster drops
// what falls outside).
void referenceLine(Raster &raster, int x0, int y0, int x1, int y1)
{
    const long long dx = x1 - x0;
    const long long dy = y1 - y0;
    // On a tie the line counts as running along x.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = std::max(std::llabs(dx), std::llabs(dy));
    const long long minor = std::min(std::llabs(dx), std::llabs(dy));
    // Stopping before major leaves the end pixel out. A line without length takes no step at all,
    // so the division by 2 * major below never sees zero.
    for (long long k = 0; k < major; ++k) {
        const long long along = k * ((xMajor ? dx : dy) > 0 ? 1 : -1);
        // Rounds k * minor / major to the nearest whole number, halves upwards, before the sign is
        // applied, so mirrored lines step alike. For (0, 0) to (6, 4), step 1 gives (8 + 6) / 12 =
        // 1 and step 3 gives (24 + 6) / 12 = 2.
        const long long across =
            (2 * k * minor + major) / (2 * major) * ((xMajor ? dy : dx) > 0 ? 1 : -1);
        raster.plot(static_cast<int>(xMajor ? x0 + along : x0 + across),
                    static_cast<int>(xMajor ? y0 + across : y0 + along), kRed, RasterOp::Copy);
    }
}

// Lines from anywhere around a raster, drawn whole and by bands of rows of every cut: each
// band holds exactly the line's pixels in its rows, as the pixel-by-pixel walk gives them.
TEST(Raster, LinesDrawnByRowsArePartsOfTheWholeLine)
{
    // The fixed seed gives the same lines on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-150, 250);
    constexpr int kWidth = 97;
    constexpr int kHeight = 61;
    for (int i = 0; i < 400; ++i) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        // Every tenth line is made horizontal, which random ends would seldom give.
        const int x1 = coordinate(random), y1 = i % 10 == 0 ? y0 : coordinate(random);
        Raster expected(kWidth, kHeight);
        referenceLine(expected, x0, y0, x1, y1);
        Raster whole(kWidth, kHeight);
        whole.drawLine(x0, y0, x1, y1, kRed, RasterOp::Copy);
        ASSERT_TRUE(std::equal(whole.data(), whole.data() + kWidth * kHeight, expected.data()))
            << x0 << "," << y0 << " to " << x1 << "," << y1;
        // Runs from 1 to 60, so each of the two bands has at least one row of the raster, and 400
        // lines go through all the cuts.
        const int cut = 1 + i % (kHeight - 1);
        // The outer bounds lie beyond the raster on purpose: the row range has to be clipped as
        // well.
        for (const auto &[first, end] : {std::pair{-5, cut}, std::pair{cut, kHeight + 9}}) {
            Raster band(kWidth, kHeight);
            band.drawLineInRows(x0, y0, x1, y1, kRed, RasterOp::Copy, first, end);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(band.pixel(x, y),
                              y >= first && y < end ? expected.pixel(x, y) : kWhitePixel)
                        << x0 << "," << y0 << " to " << x1 << "," << y1 << " rows " << first << "-"
                        << end << " at " << x << "," << y;
        }
    }
    // Lines between the ends of the int range cross the raster like any other.
    constexpr int kFar = std::numeric_limits<int>::max();
    // The ends are 4294967294 apart, more than an int holds, so the distances need a wider type.
    // The line is the diagonal and meets the raster at (n, n).
    Raster far(kWidth, kHeight);
    far.drawLine(-kFar, -kFar, kFar, kFar, kRed, RasterOp::Copy);
    EXPECT_EQ(far.pixel(0, 0), kRed);
    EXPECT_EQ(far.pixel(60, 60), kRed);
    Raster farBand(kWidth, kHeight);
    farBand.drawLineInRows(-kFar, -kFar, kFar, kFar, kRed, RasterOp::Copy, 10, 50);
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(farBand.pixel(y, y), y >= 10 && y < 50 ? kRed : kWhitePixel) << y;
}

TEST(Raster, FillRectLeavesItsRightAndBottomEdgesOut)
{
    Raster raster(10, 10);
    raster.fillRect(2, 3, 5, 7, kRed);
    // Columns 2 to 4 and rows 3 to 6: 3 * 4 pixels.
    EXPECT_EQ(countOf(raster, kRed), 12);
    EXPECT_EQ(raster.pixel(4, 6), kRed);
    EXPECT_EQ(raster.pixel(5, 6), kWhitePixel);
    raster.fillRect(-5, -5, 50, 50, kRed);
    EXPECT_EQ(countOf(raster, kRed), 100);
}

} // namespace
} // namespace ruvize
