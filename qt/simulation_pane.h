#pragma once

#include "qt/raster_window_host.h"
#include "ui/canvas/program_canvas_model.h"
#include "ui/canvas/simulation_window.h"

#include <QWidget>

#include <memory>

namespace ruvize {

class Clock;

// The client of the simulation window's frame: shows the window's picture with the status
// panel in its top right corner and forwards mouse and size to it. It owns the
// SimulationWindow, which lives exactly as long as the pane.
class SimulationPane : public QWidget {
    Q_OBJECT
public:
    SimulationPane(ViewKind kind, int width, int height, NcProgram &program,
                   const Settings &settings, std::function<void(const Point3 &)> deliverPoint,
                   Clock &clock, QWidget *parent = nullptr);
    ~SimulationPane() override;

    SimulationWindow &window() { return *window_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    RasterWindowHost windowHost_;
    RasterWindowHost panelHost_;
    ProgramCanvasModel model_;
    std::unique_ptr<SimulationWindow> window_;
};

} // namespace ruvize
