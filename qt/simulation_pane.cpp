/*
 * Shows a SimulationWindow in a Qt widget and passes mouse and size on to it. The window and its
 * status panel each have a host whose flush merely requests a repaint; paintEvent later draws both
 * rasters. The input handlers let the window react first and then request a repaint themselves.
 */
#include "qt/simulation_pane.h"

#include <QMouseEvent>
#include <QPainter>

namespace ruvize {

namespace {

// The image shares the raster's pixels, so it must not outlive them; here it lasts only for one
// draw call.
QImage imageOver(const Raster &raster)
{
    return QImage(reinterpret_cast<const uchar *>(raster.data()), raster.width(), raster.height(),
                  raster.width() * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
}

} // namespace

// A width or height below 1 is raised to 1, so the window never starts with an empty picture.
SimulationPane::SimulationPane(ViewKind kind, int width, int height, NcProgram &program,
                               const Settings &settings,
                               std::function<void(const Point3 &)> deliverPoint, Clock &clock,
                               QWidget *parent)
    : QWidget(parent), windowHost_(std::max(width, 1), std::max(height, 1), [this] { update(); }),
      panelHost_(StatusPanel::kWidth, StatusPanel::kHeight, [this] { update(); }),
      model_(program, std::move(deliverPoint))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held and the cross-hair would
    // stand still.
    setMouseTracking(true);
    // The window draws its own cross-hair.
    setCursor(Qt::BlankCursor);
    // The window works on the hosts and the model, which are declared before it and so are
    // destroyed after it.
    window_ = std::make_unique<SimulationWindow>(windowHost_, panelHost_, kind, model_, settings);
    window_->setFlushClock(&clock);
    window_->refresh();
}

SimulationPane::~SimulationPane() = default;

void SimulationPane::paintEvent(QPaintEvent *)
{
    windowHost_.painted();
    panelHost_.painted();
    QPainter painter(this);
    painter.drawImage(0, 0, imageOver(window_->raster()));
    // Drawn second, so the panel covers the picture beneath it.
    painter.drawImage(window_->statusPanelX(), 0, imageOver(window_->statusPanel().raster()));
}

void SimulationPane::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A pane squeezed to nothing leaves the window at its last real size.
    if (width() > 0 && height() > 0)
        window_->resize(width(), height());
    update();
}

void SimulationPane::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    window_->mouseMove(p.x(), p.y());
    update();
}

void SimulationPane::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    window_->leftButtonDown(p.x(), p.y());
    update();
}

} // namespace ruvize
