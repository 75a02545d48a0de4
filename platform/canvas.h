#pragma once

#include "platform/raster.h"

#include <string>
#include <string_view>

namespace ruvize {

// A rectangle in logical pixels; right and bottom are outside it, as fills take them.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

// The faces the windows ask for by their classic names; the platform maps them to the
// installed fonts so that pictures are the same on every machine.
struct FontRequest {
    std::string family;  // "Courier New", "Arial" or "System"
    int pixelHeight = 0; // 0: the face's usual size
    bool bold = false;
    friend bool operator==(const FontRequest &, const FontRequest &) = default;
};

inline const FontRequest kSystemFont{"System", 0, false};

// A window's private drawing context. It lives as long as the window and keeps what is drawn
// on it until it is drawn over. Pixels are drawn straight into its raster (fast, and the
// inversion the cursors rely on is exact); text goes through the platform's font engine.
class Canvas {
public:
    virtual ~Canvas() = default;

    // The picture itself, the size of the window's client area.
    virtual Raster &raster() = 0;

    int width() { return raster().width(); }
    int height() { return raster().height(); }

    // The font of the following text calls; it stays selected until another one is.
    virtual void selectFont(const FontRequest &font) = 0;
    virtual int textWidth(std::string_view text) = 0;
    // Height of a text cell ("Ag") in the selected font.
    virtual int textHeight() = 0;

    // Text with its cell's top left corner at (x, y) on a transparent background.
    virtual void drawText(int x, int y, std::string_view text, Pixel colour) = 0;
    // Text on an opaque background that fills the text's cell.
    virtual void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) = 0;

    // Asks the platform to show the changed picture; cheap, may be called after every change.
    virtual void flush() = 0;

    void fillRect(const PixelRect &r, Pixel colour)
    {
        raster().fillRect(r.left, r.top, r.right, r.bottom, colour);
    }
    // A one-pixel line from (x1, y1) up to, not including, (x2, y2).
    void drawLine(int x1, int y1, int x2, int y2, Pixel colour)
    {
        raster().drawLine(x1, y1, x2, y2, colour, RasterOp::Copy);
    }
    // Inverts every pixel of the rectangle; doing it twice restores the picture.
    void invertRect(const PixelRect &r);
};

inline void Canvas::invertRect(const PixelRect &r)
{
    Raster &picture = raster();
    const int left = r.left < 0 ? 0 : r.left;
    const int top = r.top < 0 ? 0 : r.top;
    const int right = r.right > picture.width() ? picture.width() : r.right;
    const int bottom = r.bottom > picture.height() ? picture.height() : r.bottom;
    for (int y = top; y < bottom; ++y) {
        Pixel *row = picture.data() + static_cast<std::size_t>(y) * picture.width();
        for (int x = left; x < right; ++x)
            row[x] ^= 0x00FFFFFFu;
    }
}

} // namespace ruvize
