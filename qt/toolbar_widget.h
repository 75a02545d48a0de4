#pragma once

#include "qt/qt_canvas.h"
#include "qt/window_widget.h"
#include "ui/shell/toolbar.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace ruvize {

// The small window above all others that shows a toolbar button's caption.
class CaptionBox final : public QWidget {
public:
    CaptionBox();
    QtCanvas &canvas() { return canvas_; }
    void resizeCanvas(int width, int height);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QtCanvas canvas_;
};

// A toolbar on Qt: the widget shows its picture and forwards the mouse; the button pictures
// come from the program's resources; a 100 ms timer drives the hint.
class ToolbarWidget final : public WindowWidget, public ToolbarPlatform {
    Q_OBJECT
public:
    ToolbarWidget(QWidget *parent, Application &application, std::vector<ToolbarButton> buttons);
    ~ToolbarWidget() override;

    Toolbar &toolbar() { return *toolbar_; }

    std::optional<Raster> loadBitmap(const std::string &name) override;
    ScreenPoint clientToScreen(int x, int y) override;
    Canvas &captionBoxCanvas(int width, int height) override;
    void showCaptionBox(int screenX, int screenY) override;
    void hideCaptionBox() override;

protected:
    // The mouse went to another program's window, where no move reaches this toolbar.
    void leaveEvent(QEvent *event) override;

private:
    CaptionBox box_;
    QTimer timer_;
    std::unique_ptr<Toolbar> toolbar_;
};

} // namespace ruvize
