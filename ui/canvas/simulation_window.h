#pragma once

#include "platform/raster.h"
#include "settings/settings.h"
#include "ui/canvas/canvas_cursor.h"
#include "ui/canvas/canvas_model.h"
#include "ui/canvas/status_panel.h"
#include "ui/canvas/tool_outline.h"
#include "ui/canvas/view_projection.h"
#include "ui/shell/document_windows.h"
#include "ui/shell/window.h"

#include <cstdint>
#include <functional>
#include <span>
#include <utility>

namespace ruvize {

class Clock;
class WorkerPool;

// What the simulation window needs from its platform window beyond the common host: the
// place of its child, the status panel.
class SimulationWindowHost : public WindowHost {
public:
    virtual void placeStatusPanel(const PixelRect &rect) = 0;
};

class SimulationWindow;

// Something shown over the stock in place of the plain box, such as the cut part: painted at
// every repaint and, during a run, brought up to date at the display rate.
class SimulationOverlay {
public:
    virtual ~SimulationOverlay() = default;
    virtual void paint(SimulationWindow &window) = 0;
    // True when it painted: the triad then goes back on top.
    virtual bool runFrame(SimulationWindow &window) = 0;
};

// The simulation view: stock, triad, Z gauge and CAD drawing in one of three projections,
// the CAD cursor, and the tool and its path while a program is simulated. Everything is
// drawn on the window's canvas, whose raster takes the pixels directly.
class SimulationWindow final : public Window, public CanvasView {
public:
    static constexpr int kToolMarkLeft = 1;
    static constexpr int kToolMarkRight = 10;

    // The size is the host's client area; panelHost shows the status panel, the child. Both
    // draw in the colour set of the settings, as it is at each drawing.
    SimulationWindow(SimulationWindowHost &host, WindowHost &panelHost, ViewKind kind,
                     CanvasModel &model, const Settings &settings);

    ViewKind kind() const { return view_.kind(); }
    int width() const { return view_.width(); }
    int height() const { return view_.height(); }
    const ViewProjection &view() const { return view_; }
    Raster &raster() { return canvas().raster(); }
    StatusPanel &statusPanel() { return panel_; }
    ColourSet colourSet() const { return settings_.colourSet(); }
    // Where the status panel sits in the client area.
    PixelRect statusPanelRect() const
    {
        return {width() - StatusPanel::kWidth, 0, width(), StatusPanel::kHeight};
    }
    int statusPanelX() const { return width() - StatusPanel::kWidth; }

    // Client pixels and the point's height on the Z gauge.
    ViewPixel projectPoint(double x, double y, double z) const;
    // The height that places the stock bottom on the gauge (the projection's originZ).
    double gaugeOriginZ() const { return model_.stock().originZ; }
    ScreenPoint project(double x, double y, double z) const override;
    Point3 unproject(int sx, int sy) const { return view_.unproject(sx, sy); }

    // Window operations.
    void refresh() override;
    void resize(int width, int height, SizeKind kind = SizeKind::Restored) override;
    void mouseMove(int sx, int sy, const InputState &state = {}) override;
    void leftButtonDown(int sx, int sy, const InputState &state = {}) override;

    // The CAD cursor; every figure is drawn by inversion.
    void toggleCrosshair() override;
    void setRubberBand(int anchorX, int anchorY, int kind);
    void clearRubberBand();
    void moveCursorTo(double x, double y, double z);
    int crosshairX() const { return cursor_.x(); }
    int crosshairY() const { return cursor_.y(); }
    BandMode bandMode() const { return cursor_.bandMode(); }
    bool snapMarkShown() const { return snapShown_; }
    const CadEntity *highlightedEntity() const { return highlighted_; }

    void fitViewToStock() override;
    void zoomToWindow(double x1, double y1, double z1, double x2, double y2, double z2);

    // A CAD entity draws itself in a mode: normal, erase or highlight.
    void drawEntity(const CadEntity &entity, DrawMode mode) override;

    // The tool during a run: its outline and its mark on the Z gauge, moved by inversion.
    void buildToolOutline(double diameter);
    bool toolShown() const { return toolShown_; }
    const ViewPixel &toolPoint() const { return toolPoint_; }
    void moveToolTo(const ViewPixel &point);
    void hideTool();
    // Inverts the outline and its Z mark at a point: drawn when not shown, erased when shown
    // there (the animator's way of moving the tool).
    void toggleToolMark(const ViewPixel &point);
    // A path from one projected point to another, one pixel wide: red for a rapid move,
    // green for a feed move.
    void drawPath(const ViewPixel &from, const ViewPixel &to, PathColour colour);
    // Paths drawn one after another, each as drawPath draws it (the gauge plays no part),
    // with the cursor figures and the tool taken off once around them all. With a pool, a
    // long run of them is drawn by bands of rows, a band on each of its threads and the
    // caller's: each pixel is still painted by the paths in their order.
    struct PathStroke {
        int fromX;
        int fromY;
        int toX;
        int toY;
        PathColour colour;
    };
    void drawPaths(std::span<const PathStroke> paths, WorkerPool *bands = nullptr);

    // During a move the run looks at the pending input only for Escape and the right button;
    // the windowing layer supplies that look (other input is swallowed, paints still flow).
    void setStopPoll(std::function<bool()> poll) { stopPoll_ = std::move(poll); }
    // Called by the run at every step. The picture is shown where the input is looked at (the
    // platform paints while it takes the input), so both happen at most once per display
    // interval of the clock, never once per step; without a clock, every time.
    bool stopRequested();
    // What a run's animator (SimulationAnimator) draws through.
    SimulationView &runView() { return runView_; }

    void setFlushClock(Clock *clock, std::int64_t displayIntervalMicroseconds = 16667);
    // Shown over the stock from the next repaint on; null for the plain view.
    void setOverlay(SimulationOverlay *overlay);
    SimulationOverlay *overlay() const { return overlay_; }
    // Shows the picture now (the canvas's flush).
    void present();

private:
    class RunView final : public SimulationView {
    public:
        explicit RunView(SimulationWindow &window) : window_(window) {}
        ViewPixel project(double x, double y, double z) override;
        ExactPixel projectExact(double x, double y, double z) override;
        void drawPath(ViewPixel from, ViewPixel to, PathColour colour) override;
        void drawToolMark(ViewPixel at) override;
        void buildToolOutline(int toolType, double diameter) override;
        bool stopRequested() override;
        void refresh() override;

    private:
        SimulationWindow &window_;
    };

    void invertCursorFigures();
    // Runs a drawing that paints over the picture with the cursor figures and the tool taken
    // off around it, so that inverting them away later leaves the new picture intact. A
    // template, not a std::function: each segment of a path is drawn through it, and a
    // std::function of its capture would be allocated for each.
    template <typename Paint> void paintUnderFigures(const Paint &paint);
    void removeSnapMark();
    void unhighlight();
    void showPosition(double x, double y, double z);
    void invertTool();
    void invertToolAt(const ViewPixel &point);
    void roundToGrid(Point3 &point) const;

    SimulationWindowHost &host_;
    ViewProjection view_;
    CanvasModel &model_;
    const Settings &settings_;
    // On lines of memory of its own: a run nobody watches keeps the panel current on one
    // thread while another draws the window's pixels, and a line written on one and read on
    // the other would pass between their cores at every move.
    alignas(64) StatusPanel panel_;

    alignas(64) CanvasCursor cursor_;
    int snapX_ = 0;
    int snapY_ = 0;
    bool snapShown_ = false;
    const CadEntity *highlighted_ = nullptr;

    ToolOutline outline_;
    bool toolShown_ = false;
    ViewPixel toolPoint_;

    std::function<bool()> stopPoll_;
    std::int64_t lastLook_ = 0;
    bool looked_ = false;
    RunView runView_{*this};
    Clock *clock_ = nullptr;
    std::int64_t displayInterval_ = 16667;
    SimulationOverlay *overlay_ = nullptr;
};

} // namespace ruvize
