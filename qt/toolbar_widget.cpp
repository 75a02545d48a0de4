/*
 * Puts a Toolbar on a Qt widget and serves its requests for pictures, screen coordinates and a
 * floating caption. The toolbar draws and takes the mouse through the WindowWidget base, while a
 * timer calls its timerTick(). For a caption it asks for a canvas of the needed size, draws on it,
 * and has the box shown at a screen position.
 */
#include "qt/toolbar_widget.h"

#include "qt/qt_canvas.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

// The pictures are linked into the program from a static library; referring to them keeps
// the linker from dropping them.
static void initialiseButtonPictures()
{
    // The macro declares an external function, so it must be used outside any namespace.
    Q_INIT_RESOURCE(buttons);
}

namespace ruvize {

CaptionBox::CaptionBox()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint), canvas_(1, 1, [this] { update(); })
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CaptionBox::resizeCanvas(int width, int height)
{
    canvas_.resize(width, height);
    resize(width, height);
}

void CaptionBox::paintEvent(QPaintEvent *)
{
    canvas_.painted();
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_.image());
}

ToolbarWidget::ToolbarWidget(QWidget *parent, Application &application,
                             std::vector<ToolbarButton> buttons)
    : WindowWidget(parent)
{
    initialiseButtonPictures();
    toolbar_ = std::make_unique<Toolbar>(*this, *this, application, std::move(buttons));
    // The buttons form one column: five buttons of height 24 make a widget 120 high.
    resize(toolbar_->buttonWidth(), toolbar_->buttonHeight() * toolbar_->buttonCount());
    setWindow(toolbar_.get());
    timer_.setInterval(Toolbar::kTimerMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] { toolbar_->timerTick(); });
    timer_.start();
}

ToolbarWidget::~ToolbarWidget()
{
    // Timer ticks and forwarded events both use the toolbar, so both paths are cut before it is
    // destroyed.
    timer_.stop();
    setWindow(nullptr);
    toolbar_.reset();
}

std::optional<Raster> ToolbarWidget::loadBitmap(const std::string &name)
{
    const QImage image(QStringLiteral(":/buttons/%1.xpm").arg(QString::fromStdString(name)));
    // A name without a picture in the resources gives a null image, reported as no raster.
    if (image.isNull())
        return std::nullopt;
    return rasterOf(image);
}

ScreenPoint ToolbarWidget::clientToScreen(int x, int y)
{
    const QPoint global = mapToGlobal(QPoint(x, y));
    return {global.x(), global.y()};
}

Canvas &ToolbarWidget::captionBoxCanvas(int width, int height)
{
    box_.resizeCanvas(width, height);
    return box_.canvas();
}

void ToolbarWidget::showCaptionBox(int screenX, int screenY)
{
    box_.move(screenX, screenY);
    box_.show();
    box_.raise();
}

void ToolbarWidget::leaveEvent(QEvent *event)
{
    WindowWidget::leaveEvent(event);
    toolbar_->dropHover();
}

void ToolbarWidget::hideCaptionBox()
{
    box_.hide();
}

} // namespace ruvize
