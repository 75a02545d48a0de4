#pragma once

#include "ui/raster.h"

#include <string>

namespace ruvize {

// Where a text stands on its point: its top is always at the point; horizontally it starts
// there or is centred on it.
enum class TextAlign { Left, Centre };

// Writes text into a raster with a transparent background, in the labels' font ("Arial",
// 15 pixels high, normal weight). Glyphs need a font engine, which the windowing layer has.
class TextPainter {
public:
    virtual ~TextPainter() = default;
    virtual void drawText(Raster &raster, int x, int y, const std::string &text, Pixel colour,
                          TextAlign align) = 0;
};

} // namespace ruvize
