#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QImage>

#include <functional>

namespace ruvize {

// A window's drawing context on Qt: the raster, an RGB32 image over the raster's own memory
// (so the widget shows it without a copy) and Qt's font engine for text.
class QtCanvas final : public Canvas {
public:
    // update is called on flush: the widget schedules a repaint (Qt merges them to the
    // display's rate).
    QtCanvas(int width, int height, std::function<void()> update = {});

    Raster &raster() override { return raster_; }
    // A new size discards the picture; the window repaints it.
    void resize(int width, int height);
    const QImage &image() const { return image_; }

    void selectFont(const FontRequest &font) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    void drawText(int x, int y, std::string_view text, Pixel colour) override;
    void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) override;
    void flush() override;

private:
    void wrapRaster();

    Raster raster_;
    QImage image_;
    QFont font_;
    std::function<void()> update_;
};

} // namespace ruvize
