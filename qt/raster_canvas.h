#pragma once

#include "platform/canvas.h"

#include <QFont>

#include <functional>

namespace ruvize {

// A canvas that is a raster of its own, with text by Qt's font engine drawn straight into the
// raster's pixels (a raster is laid out as a 32-bit RGB image). Off-screen pictures use it as
// it is; a widget can show the raster and flush through the callback.
class RasterCanvas final : public Canvas {
public:
    RasterCanvas(int width, int height, std::function<void()> flush = {});

    Raster &raster() override { return raster_; }
    void selectFont(const FontRequest &font) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    void drawText(int x, int y, std::string_view text, Pixel colour) override;
    void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) override;
    void flush() override;

    // The Qt font for a classic face name.

private:
    Raster raster_;
    std::function<void()> flush_;
    QFont font_;
};

} // namespace ruvize
