#pragma once

#include "ui/text_painter.h"

#include <QFont>

namespace ruvize {

// Writes the labels' text into a raster with Qt's font engine, straight into the raster's
// pixels (a raster is laid out as a 32-bit RGB image).
class RasterTextPainter final : public TextPainter {
public:
    RasterTextPainter();
    void drawText(Raster &raster, int x, int y, const std::string &text, Pixel colour,
                  TextAlign align) override;

private:
    QFont font_;
};

} // namespace ruvize
