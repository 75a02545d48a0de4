#include "qt/manual_control_pane.h"

#include "qt/qt_canvas.h"

#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>

// The pictures are compiled into the static Qt library; naming their initialiser keeps the
// linker from dropping them, since nothing else refers to them.
static void initialiseButtonPictures()
{
    Q_INIT_RESOURCE(button_pictures);
}

namespace ruvize {

std::optional<Raster> ResourceButtonPictures::picture(const std::string &name)
{
    static const bool initialised = (initialiseButtonPictures(), true);
    (void)initialised;
    const QImage image(":/buttons/" + QString::fromStdString(name));
    if (image.isNull())
        return std::nullopt;
    return rasterOf(image);
}

ManualControlPane::ManualControlPane(Machine &machine, MessageBoxes &messages, bool inchProgram,
                                     std::function<void()> close, QWidget *parent)
    : WindowWidget(parent)
{
    setFixedSize(ManualControlWindow::kClientWidth, ManualControlWindow::kClientHeight);
    qtCanvas().resize(ManualControlWindow::kClientWidth, ManualControlWindow::kClientHeight);
    window_ = std::make_unique<ManualControlWindow>(*this, machine, messages, pictures_,
                                                    inchProgram, std::move(close));
    setWindow(window_.get());
    timer_.setInterval(ManualControlWindow::kTickMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        window_->timerTick();
        watchJog();
    });
    timer_.start();
    jogWatch_.setTimerType(Qt::PreciseTimer);
    jogWatch_.setInterval(ManualControlWindow::kJogWatchMilliseconds);
    connect(&jogWatch_, &QTimer::timeout, this, [this] { watchJog(); });
}

void ManualControlPane::watchJog()
{
    if (window_->watchJog()) {
        if (!jogWatch_.isActive())
            jogWatch_.start();
    } else {
        jogWatch_.stop();
    }
}

ManualControlPane::~ManualControlPane()
{
    timer_.stop();
    jogWatch_.stop();
    setWindow(nullptr);
    // Stops axes, spindle and tool changer.
    window_.reset();
}

void ManualControlPane::pauseForRun(bool paused)
{
    if (paused) {
        window_->stopHeldButton();
        timer_.stop();
        jogWatch_.stop();
    } else {
        timer_.start();
    }
}

void ManualControlPane::captureMouse()
{
    grabMouse();
}

void ManualControlPane::releaseMouse()
{
    if (QWidget::mouseGrabber() == this)
        QWidget::releaseMouse();
}

bool ManualControlPane::holdsMouseCapture() const
{
    return QWidget::mouseGrabber() == this;
}

void ManualControlPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        window_->stopHeldButton();
        return;
    }
    // A click made while a button's action held the window (homing, a tool change) waited in
    // the queue; acting on it now would start something the operator no longer expects.
    if (event->timestamp() < busyUntil_)
        return;
    QElapsedTimer action;
    action.start();
    WindowWidget::mousePressEvent(event);
    // An action as short as a repaint leaves nothing waiting that the operator did not see.
    if (action.elapsed() >= kBusyMilliseconds)
        busyUntil_ = event->timestamp() + static_cast<quint64>(action.elapsed());
    // A jog starts from the press.
    watchJog();
}

void ManualControlPane::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        window_->stopHeldButton();
    WindowWidget::changeEvent(event);
}

void ManualControlPane::hideEvent(QHideEvent *event)
{
    window_->stopHeldButton();
    WindowWidget::hideEvent(event);
}

bool ManualControlPane::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::FocusOut)
        window_->stopHeldButton();
    return WindowWidget::event(event);
}

} // namespace ruvize
