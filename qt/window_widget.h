#pragma once

#include "qt/qt_canvas.h"
#include "ui/shell/window.h"

#include <QWidget>

#include <functional>

namespace ruvize {

// The Qt widget that shows one of the program's windows: it owns the window's picture, shows
// it on paint, and forwards size, mouse and wheel events to the window's operations. Keys do
// not come here: the application's input router gives them to the editor.
class WindowWidget : public QWidget, public WindowHost {
    Q_OBJECT
public:
    explicit WindowWidget(QWidget *parent = nullptr);
    ~WindowWidget() override;

    // The window this widget shows (not owned); null while there is none.
    void setWindow(Window *window);

    Canvas &canvas() override { return canvas_; }
    QtCanvas &qtCanvas() { return canvas_; }
    void setCaption(const std::string &caption) override;
    void captureMouse() override;
    void releaseMouse() override;
    void setScrollPosition(int position) override;
    void raise() override { QWidget::raise(); }
    void lower() override { QWidget::lower(); }

    // Where captions and scroll positions go (the frame around the widget has them).
    std::function<void(const QString &)> captionSink;
    std::function<void(int)> scrollSink;
    // How the platform window changed size (the main window reports maximized).
    std::function<SizeKind()> sizeKind;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QtCanvas canvas_;
    Window *window_ = nullptr;
};

// The modifier and button state of a Qt input event.
InputState inputStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

} // namespace ruvize
