#pragma once

#include "platform/canvas.h"

#include <QFont>
#include <QImage>

#include <functional>

namespace ruvize {

// The picture of an image (a button picture or bitmap), pixel for pixel.
Raster rasterOf(const QImage &image);

// A window's drawing context on Qt: the raster and Qt's font engine for text. The raster may
// change size (and move its memory) through any holder of it, so the canvas keeps no view of
// that memory: every use wraps the raster as it is at that moment.
class QtCanvas final : public Canvas {
public:
    // update is called on the first flush after a paint: the widget schedules a repaint, and
    // the flushes until it comes (a run draws a move, and flushes, thousands of times between
    // two frames) have nothing to add.
    QtCanvas(int width, int height, std::function<void()> update = {});

    Raster &raster() override { return raster_; }
    // A new size discards the picture; the window repaints it.
    void resize(int width, int height);
    // An RGB32 image over the raster's memory (no copy; null when the raster is empty),
    // valid until the raster next changes size.
    QImage image();

    // Text in a fixed-pitch face stands in cells of textWidth("A") pixels each.
    void selectFont(const FontRequest &font) override;
    int textWidth(std::string_view text) override;
    int textHeight() override;
    void drawText(int x, int y, std::string_view text, Pixel colour) override;
    void drawText(int x, int y, std::string_view text, Pixel colour, Pixel background) override;
    void flush() override;
    // The widget painted the picture: the next flush asks for an update again. Every widget
    // that shows a canvas with an update calls it in its paint event, or it is never updated
    // again.
    void painted() { updateRequested_ = false; }

private:
    Raster raster_;
    FontRequest fontRequest_ = kSystemFont;
    QFont font_;
    // The whole-pixel advance of a fixed-pitch font; 0 for a proportional one.
    int cellWidth_ = 0;
    std::function<void()> update_;
    bool updateRequested_ = false;
};

} // namespace ruvize
