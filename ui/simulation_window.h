#pragma once

#include "ui/canvas_cursor.h"
#include "ui/canvas_model.h"
#include "ui/raster.h"
#include "ui/status_panel.h"
#include "ui/text_painter.h"
#include "ui/tool_outline.h"
#include "ui/view_projection.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace ruvize {

class Clock;

// The simulation view: stock, triad, Z gauge and CAD drawing in one of three projections,
// the CAD cursor, and the tool and its path while a program is simulated. Everything is
// drawn into the window's own raster; the windowing layer shows it (see setPresenter).
class SimulationWindow {
public:
    static constexpr int kToolMarkLeft = 1;
    static constexpr int kToolMarkRight = 10;

    // text may be null: the labels and the panel texts are then left out.
    SimulationWindow(ViewKind kind, int width, int height, CanvasModel &model, TextPainter *text);

    ViewKind kind() const { return view_.kind(); }
    int width() const { return view_.width(); }
    int height() const { return view_.height(); }
    const ViewProjection &view() const { return view_; }
    Raster &raster() { return raster_; }
    const Raster &raster() const { return raster_; }
    StatusPanel &statusPanel() { return panel_; }
    const StatusPanel &statusPanel() const { return panel_; }
    // Where the status panel sits in the client area.
    int statusPanelX() const { return width() - StatusPanel::kWidth; }
    TextPainter *textPainter() const { return text_; }

    ScreenPoint project(double x, double y, double z) const;
    ModelPoint unproject(int sx, int sy) const { return view_.unproject(sx, sy); }

    // Window operations.
    void refresh();
    void resize(int width, int height);
    void mouseMove(int sx, int sy);
    void leftButtonDown(int sx, int sy);

    // The CAD cursor; every figure is drawn by inversion.
    void toggleCrosshair();
    void setRubberBand(int anchorX, int anchorY, int kind);
    void clearRubberBand();
    void moveCursorTo(double x, double y, double z);
    int crosshairX() const { return cursor_.x(); }
    int crosshairY() const { return cursor_.y(); }
    BandMode bandMode() const { return cursor_.bandMode(); }
    bool snapMarkShown() const { return snapShown_; }
    const CadEntity *highlightedEntity() const { return highlighted_; }

    void fitViewToStock();
    void zoomToWindow(double x1, double y1, double z1, double x2, double y2, double z2);

    // The tool during a run: its outline and its mark on the Z gauge, moved by inversion.
    void buildToolOutline(double diameter);
    const ToolOutline &toolOutline() const { return outline_; }
    bool toolShown() const { return toolShown_; }
    const ScreenPoint &toolPoint() const { return toolPoint_; }
    void moveToolTo(const ScreenPoint &point);
    void hideTool();
    // A path from one projected point to another, one pixel wide: red for a rapid move,
    // green for a feed move.
    void drawPath(const ScreenPoint &from, const ScreenPoint &to, bool rapid);

    // During a move the run looks at the pending input only for Escape and the right button;
    // the windowing layer supplies that look (other input is swallowed, paints still flow).
    void setStopPoll(std::function<bool()> poll) { stopPoll_ = std::move(poll); }
    bool stopRequested() { return stopPoll_ && stopPoll_(); }

    // The windowing layer shows the raster through present. While a run draws, the picture is
    // shown at most once per interval of the clock (the display's rate), never once per step.
    void setPresenter(std::function<void()> present, Clock *clock,
                      std::int64_t intervalMicroseconds = 16667);
    void presentIfDue();
    void present();

private:
    void invertCursorFigures();
    void removeSnapMark();
    void unhighlight();
    void showPosition(double x, double y, double z);
    void invertTool();
    void roundToGrid(ModelPoint &point) const;

    ViewProjection view_;
    Raster raster_;
    CanvasModel &model_;
    TextPainter *text_;
    StatusPanel panel_;

    CanvasCursor cursor_;
    int snapX_ = 0;
    int snapY_ = 0;
    bool snapShown_ = false;
    const CadEntity *highlighted_ = nullptr;

    ToolOutline outline_;
    bool toolShown_ = false;
    ScreenPoint toolPoint_;

    std::function<bool()> stopPoll_;
    std::function<void()> present_;
    Clock *clock_ = nullptr;
    std::int64_t presentInterval_ = 16667;
    std::int64_t lastPresent_ = 0;
};

} // namespace ruvize
