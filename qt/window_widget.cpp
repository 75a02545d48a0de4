/*
 * Connects Qt's events to a Window that knows nothing of Qt. Resizing adapts the canvas first and
 * then tells the window, painting lets the window finish its drawing and copies the canvas to the
 * screen, and mouse and wheel events become calls with widget coordinates. Without a window, input
 * is dropped and only the canvas is kept up. The window is not owned, so its owner must call
 * setWindow(nullptr) before destroying it.
 */
#include "qt/window_widget.h"

#include "ui/shell/scroll_codes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace ruvize {

InputState inputStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    InputState state;
    state.shift = modifiers.testFlag(Qt::ShiftModifier);
    state.ctrl = modifiers.testFlag(Qt::ControlModifier);
    state.alt = modifiers.testFlag(Qt::AltModifier);
    state.leftButton = buttons.testFlag(Qt::LeftButton);
    return state;
}

WindowWidget::WindowWidget(QWidget *parent) : QWidget(parent), canvas_(0, 0, [this] { update(); })
{
    // The picture covers the whole widget; Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would send moves only while a button is held.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

WindowWidget::~WindowWidget() = default;

void WindowWidget::setWindow(Window *window)
{
    // A window attached after the widget got its size would see no resize event, so it is given
    // the current size and drawn at once.
    window_ = window;
    if (window_) {
        window_->resize(canvas_.width(), canvas_.height(),
                        sizeKind ? sizeKind() : SizeKind::Restored);
        window_->refresh();
    }
}

void WindowWidget::setCaption(const std::string &caption)
{
    const QString text = QString::fromStdString(caption);
    if (captionSink)
        captionSink(text);
    else
        setWindowTitle(text);
}

// Qt grabs the mouse for the widget that got the press until the release.
void WindowWidget::captureMouse() {}
void WindowWidget::releaseMouse() {}

void WindowWidget::setScrollPosition(int position)
{
    if (scrollSink)
        scrollSink(position);
}

void WindowWidget::paintEvent(QPaintEvent *event)
{
    if (window_)
        window_->drawPending();
    canvas_.painted();
    QPainter painter(this);
    const QImage image = canvas_.image();
    if (image.isNull())
        return;
    // Source and target are the same rectangle, so only the exposed parts are copied, unscaled.
    for (const QRect &rect : event->region())
        painter.drawImage(rect, image, rect);
}

void WindowWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    canvas_.resize(width(), height());
    if (window_) {
        window_->resize(width(), height(), sizeKind ? sizeKind() : SizeKind::Restored);
        window_->refresh();
    }
}

void WindowWidget::mousePressEvent(QMouseEvent *event)
{
    if (window_ && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        window_->leftButtonDown(p.x(), p.y(), inputStateOf(event->modifiers(), event->buttons()));
    }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (window_ && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        // On a release Qt's buttons() no longer holds the released button, so leftButton is false
        // here but true on the press.
        window_->leftButtonUp(p.x(), p.y(), inputStateOf(event->modifiers(), event->buttons()));
    }
}

void WindowWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (window_) {
        const QPoint p = event->position().toPoint();
        window_->mouseMove(p.x(), p.y(), inputStateOf(event->modifiers(), event->buttons()));
    }
}

void WindowWidget::wheelEvent(QWheelEvent *event)
{
    if (!window_)
        return;
    // A usual wheel notch reports 120, which gives 120 / 40 = 3 line steps; -120 gives three steps
    // down.
    const int steps = event->angleDelta().y() / 40;
    for (int i = 0; i < std::abs(steps); ++i)
        window_->verticalScroll(steps > 0 ? scroll::kLineUp : scroll::kLineDown, 0);
    event->accept();
}

} // namespace ruvize
