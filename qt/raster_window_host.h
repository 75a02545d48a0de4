#pragma once

#include "qt/qt_canvas.h"
#include "ui/canvas/simulation_window.h"

#include <functional>

namespace ruvize {

// The host of a window whose picture a Qt widget paints itself: a raster canvas whose flush
// asks the widget to update. The widget places child windows by painting them, so placing the
// status panel needs nothing here. Without a flush it is a window off screen, as the verbs
// draw their pictures in.
class RasterWindowHost final : public SimulationWindowHost {
public:
    RasterWindowHost(int width, int height, std::function<void()> flush = {})
        : canvas_(width, height, std::move(flush))
    {
    }
    Canvas &canvas() override { return canvas_; }
    // The widget painted the picture (see QtCanvas::painted).
    void painted() { canvas_.painted(); }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeStatusPanel(const PixelRect &) override {}

private:
    QtCanvas canvas_;
};

} // namespace ruvize
