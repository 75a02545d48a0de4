/*
 * Checks the PNG encoder from the outside. Pictures computed pixel by pixel are encoded and read
 * back through Qt, while the chunk layout is walked by hand. Random pictures come from fixed
 * seeds, so a failure can be repeated.
 */
#include "platform/png_writer.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace ruvize {
namespace {

constexpr Pixel kColourBits = 0x00FFFFFFu;

struct PictureCase {
    std::string name;
    int width;
    int height;
    std::function<Pixel(int x, int y)> pixelAt;
};

// Pixels lie row by row without padding, at y * width + x: in the picture 7 wide, (2, 3) is index
// 23.
Raster rasterOf(const PictureCase &c)
{
    Raster raster(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            raster.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) +
                          static_cast<std::size_t>(x)] = c.pixelAt(x, y);
    return raster;
}

// How many IDAT chunks the file holds.
int imageChunks(const std::vector<std::uint8_t> &png)
{
    int count = 0;
    // Starts behind the 8-byte signature. A chunk is a big-endian length, a type, the data and a
    // CRC, 12 bytes besides the data: the 13-byte header chunk at 8 leads on to 33. The bound
    // keeps the reads of length and type inside the file.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        count += std::string(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                             png.begin() + static_cast<std::ptrdiff_t>(at + 8)) == "IDAT";
        at += 12 + length;
    }
    return count;
}

// Qt's PNG reader, which checks every CRC and the zlib stream, gets back every pixel.
TEST(PngWriter, QtReadsBackEveryPixel)
{
    std::mt19937 random(7);
    // The last case captures this by reference, so it has to outlive the list of cases.
    std::vector<Pixel> noise(300 * 200);
    for (Pixel &pixel : noise)
        pixel = 0xFF000000u | (static_cast<Pixel>(random()) & kColourBits);
    const std::vector<PictureCase> cases = {
        {"one pixel", 1, 1, [](int, int) { return pixelOf(12, 34, 56); }},
        {"odd width", 7, 5,
         [](int x, int y) { return pixelOf(uint8_t(x * 30), uint8_t(y * 50), 9); }},
        {"one column", 1, 9, [](int, int y) { return pixelOf(0, uint8_t(y), 255); }},
        // Every value of every channel, against different values of the others.
        {"every channel value", 256, 256,
         [](int x, int y) { return pixelOf(uint8_t(x), uint8_t(y), uint8_t(x ^ y)); }},
        // The top byte is not part of the colour, as in a 32-bit RGB image.
        {"top byte ignored", 33, 3,
         [](int x, int y) {
             // x * y runs from 0 to 32 * 2 = 64, so the top byte varies between pixels.
             return Pixel(x * y) << 24 | (pixelOf(uint8_t(x), 200, 100) & kColourBits);
         }},
        {"large flat", 2000, 1500, [](int, int) { return pixelOf(0, 255, 0); }},
        {"random", 300, 200, [&noise](int x, int y) { return noise[std::size_t(y * 300 + x)]; }},
    };
    for (const PictureCase &c : cases) {
        const Raster raster = rasterOf(c);
        const std::optional<std::vector<std::uint8_t>> png = encodePng(raster);
        ASSERT_TRUE(png) << c.name;
        const QImage image = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
        ASSERT_FALSE(image.isNull()) << c.name;
        ASSERT_EQ(image.width(), c.width) << c.name;
        ASSERT_EQ(image.height(), c.height) << c.name;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        // Counted rather than expected one by one, or a broken large picture could report
        // 3,000,000 failures.
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                wrong += (rgb.pixel(x, y) & kColourBits) != (raster.pixel(x, y) & kColourBits);
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// Noise does not compress: its data is more than one chunk may hold.
TEST(PngWriter, SplitsLargeImageDataIntoChunks)
{
    std::mt19937 random(11);
    Raster raster(300, 200);
    // At three bytes a pixel this is 180,000 bytes of noise, which deflate cannot shrink much.
    for (int i = 0; i < raster.width() * raster.height(); ++i)
        raster.data()[i] = static_cast<Pixel>(random());
    const std::optional<std::vector<std::uint8_t>> png = encodePng(raster);
    ASSERT_TRUE(png);
    EXPECT_GE(imageChunks(*png), 3);
}

TEST(PngWriter, RefusesAPictureWithoutPixels)
{
    // Zero in one direction is enough for a refusal, so each is tried alone as well.
    EXPECT_FALSE(encodePng(Raster(0, 0)));
    EXPECT_FALSE(encodePng(Raster(5, 0)));
    EXPECT_FALSE(encodePng(Raster(0, 5)));
}

} // namespace
} // namespace ruvize
