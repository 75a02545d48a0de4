#pragma once

#include <cstdint>
#include <vector>

namespace ruvize {

// One pixel as 0xFFRRGGBB, the layout of a 32-bit RGB image, so that the windowing layer can
// show a raster without converting it.
using Pixel = std::uint32_t;

constexpr Pixel pixelOf(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xFF000000u | (Pixel{red} << 16) | (Pixel{green} << 8) | Pixel{blue};
}

inline constexpr Pixel kBlackPixel = pixelOf(0, 0, 0);
inline constexpr Pixel kWhitePixel = pixelOf(255, 255, 255);

// How a line meets the pixels under it: painted over, or inverted (drawing the same figure
// twice by inversion leaves the picture as it was, which the cursor and the tool rely on).
enum class RasterOp { Copy, Invert };

// The private drawing surface of a window: all drawing happens here and the window shows it.
class Raster {
public:
    Raster(int width, int height, Pixel background = kWhitePixel);

    int width() const { return width_; }
    int height() const { return height_; }
    const Pixel *data() const { return pixels_.data(); }
    Pixel *data() { return pixels_.data(); }

    // A new size discards the picture; the owner repaints it.
    void resize(int width, int height, Pixel background = kWhitePixel);

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Reading outside the raster gives black, writing outside is ignored.
    Pixel pixel(int x, int y) const;
    void plot(int x, int y, Pixel colour, RasterOp op);

    void fill(Pixel colour);
    // Fills x0 <= x < x1, y0 <= y < y1 (the right and bottom edges are outside).
    void fillRect(int x0, int y0, int x1, int y1, Pixel colour);
    // A one-pixel line from (x0, y0) up to, but not including, (x1, y1), so that joined lines
    // touch each pixel of a corner once. Any part outside the raster is clipped.
    void drawLine(int x0, int y0, int x1, int y1, Pixel colour, RasterOp op);
    // The pixels of that line that lie in the rows firstRow <= y < endRow, and no others: a
    // line drawn by parts of the rows is the line drawn whole.
    void drawLineInRows(int x0, int y0, int x1, int y1, Pixel colour, RasterOp op, int firstRow,
                        int endRow);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

// A pen with a current position: moveTo and lineTo as a drawing context has them.
class Pen {
public:
    Pen(Raster &raster, Pixel colour, RasterOp op = RasterOp::Copy)
        : raster_(raster), colour_(colour), op_(op)
    {
    }
    void moveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    void lineTo(int x, int y)
    {
        // A line to the pen's own pixel draws nothing (a line leaves out its last pixel): the
        // many chords of a small arc that end in the pixel they began in cost no call.
        if (x == x_ && y == y_)
            return;
        raster_.drawLine(x_, y_, x, y, colour_, op_);
        moveTo(x, y);
    }
    void line(int x0, int y0, int x1, int y1)
    {
        moveTo(x0, y0);
        lineTo(x1, y1);
    }

private:
    Raster &raster_;
    Pixel colour_;
    RasterOp op_;
    int x_ = 0;
    int y_ = 0;
};

} // namespace ruvize
