/*
 * Shows the drawing and a simulation run in one raster, which holds two sorts of picture. The
 * scene, entities and paths are painted over what was there, while the cursor figures, snap square
 * and tool outline are inverted, so that inverting them again at the same place restores the
 * pixels. Code that paints therefore lifts the inverted figures first and puts them back after.
 * The flags and positions for the snap mark, highlight and tool record what is on the raster now,
 * and must change together with it. Mouse input and a run's RunView calls both work on this state,
 * and present() flushes the result to the canvas.
 */
#include "ui/canvas/simulation_window.h"

#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "platform/clock.h"
#include "platform/worker_pool.h"
#include "settings/settings.h"
#include "ui/canvas/entity_drawing.h"
#include "ui/canvas/scene_painter.h"
#include "ui/shell/system_colours.h"

#include <cmath>
#include <utility>

namespace ruvize {
namespace {

constexpr double kMillimetreToInch = 0.03937007874015748;
// A pick mask with one of these bits set asks for entities, not just for a free position.
constexpr int kEntityKindBits = ~kPickFreePosition;

// Halves round away from zero, so the grid is symmetric about the origin.
double roundToSpacing(double value, double spacing)
{
    // With a spacing of 5, 7.6 becomes 10.1 - 0.1 = 10 and 7.4 becomes 9.9 - 4.9 = 5. The spacing
    // must not be 0, for which fmod gives no number.
    const double shifted = std::fabs(value) + spacing / 2.0;
    const double rounded = shifted - std::fmod(shifted, spacing);
    // A value that rounds to zero is zero, not -0, whichever side it came from.
    return rounded == 0.0 ? 0.0 : value > 0 ? rounded : -rounded;
}

} // namespace

SimulationWindow::SimulationWindow(SimulationWindowHost &host, WindowHost &panelHost, ViewKind kind,
                                   CanvasModel &model, const Settings &settings)
    : Window(host), host_(host), view_(kind, host.canvas().width(), host.canvas().height()),
      model_(model), settings_(settings), panel_(panelHost, settings, model.inches())
{
    // The view is fitted before the first refresh, which already paints through it.
    view_.fitToStock(model_.stock(), true);
    host_.placeStatusPanel(statusPanelRect());
    refresh();
}

ViewPixel SimulationWindow::projectPoint(double x, double y, double z) const
{
    return view_.project(x, y, z, gaugeOriginZ());
}

ScreenPoint SimulationWindow::project(double x, double y, double z) const
{
    const ViewPixel point = projectPoint(x, y, z);
    return {point.x, point.y};
}

// Paints straight onto the raster without lifting the cursor figures. The cursor code here calls
// it only while they are off; otherwise their next inversion would leave stray pixels where the
// entity crossed them.
void SimulationWindow::drawEntity(const CadEntity &entity, DrawMode mode)
{
    const int m = static_cast<int>(mode);
    const bool marked = entity.marked != 0;
    // By the kind each entity class states (the classes are final): a repaint of a large
    // drawing asks it of every entity, and two failed casts cost an arc more than its test.
    switch (entity.kind()) {
    case kPointKind: {
        const auto &point = static_cast<const CadPoint &>(entity);
        drawPointEntity(*this, point.x, point.y, point.z, m, marked);
        break;
    }
    case kLineKind: {
        const auto &line = static_cast<const CadLine &>(entity);
        drawLineEntity(*this, line.x1, line.y1, line.z1, line.x2, line.y2, line.z2, m, marked);
        break;
    }
    case kArcKind: {
        const auto &arc = static_cast<const CadArc &>(entity);
        drawArcEntity(*this, arc.cx, arc.cy, arc.cz, arc.radius, arc.startAngle, arc.endAngle, m,
                      marked);
        break;
    }
    default:
        break;
    }
    // A change of the drawing or of its marks (Undo, a chain being offered) is on the screen
    // before the operator is asked anything or presses the next key.
    present();
}

// Rebuilds the whole picture. The background fill wipes out the inverted figures as well, so they
// are forgotten here instead of being inverted away.
void SimulationWindow::refresh()
{
    std::function<void()> overlay;
    if (overlay_)
        overlay = [this] { overlay_->paint(*this); };
    paintScene(raster(), view_, model_.stock(), &canvas(), settings_.colourSet(), overlay);
    model_.redrawEntities(*this);
    // The tool and the path are not remembered: after a repaint no outline is on the screen.
    toolShown_ = false;
    // Left set, these would make the next removal invert a square that is no longer there, or
    // redraw an entity for a highlight already gone.
    snapShown_ = false;
    highlighted_ = nullptr;
    // A single inversion puts the cursor figures on the fresh picture.
    invertCursorFigures();
    present();
}

void SimulationWindow::resize(int width, int height, SizeKind kind)
{
    // A minimized window has no client area; keeping the view window as it was lets the
    // picture come back unchanged when the window is restored.
    if (kind == SizeKind::Minimized || width <= 0 || height <= 0)
        return;
    Window::resize(width, height, kind);
    view_.resize(width, height);
    // A raster that already has the size is left alone, as refresh repaints it either way. View
    // and raster must both have the new size before that.
    if (raster().width() != width || raster().height() != height)
        raster().resize(width, height, pixelOf(settings_.colourOf(2)));
    refresh();
    host_.placeStatusPanel(statusPanelRect());
    panel_.refresh();
}

// The same call shows and hides the figures, so calls go in pairs, and the cursor may move or
// change its band only while they are off.
void SimulationWindow::invertCursorFigures()
{
    cursor_.invertFigures(raster());
}

// The square is found again by snapX_ and snapY_, which must not change while snapShown_ is set.
// Without a mark the call does nothing.
void SimulationWindow::removeSnapMark()
{
    if (snapShown_) {
        CanvasCursor::invertSnapSquare(raster(), snapX_, snapY_);
        snapShown_ = false;
    }
}

// A highlight goes by painting the entity again in normal mode, not by inverting, so the cursor
// figures have to be off by then.
void SimulationWindow::unhighlight()
{
    if (highlighted_) {
        const CadEntity *entity = highlighted_;
        highlighted_ = nullptr;
        drawEntity(*entity, DrawMode::Normal);
    }
}

// Used in pairs around a change, but the two calls differ in effect. The first takes off the snap
// mark, the cursor figures and the highlight; the second brings back the cursor figures alone,
// since the other two are cleared by then. They return with a later cursor move.
void SimulationWindow::toggleCrosshair()
{
    removeSnapMark();
    invertCursorFigures();
    unhighlight();
}

void SimulationWindow::setRubberBand(int anchorX, int anchorY, int kind)
{
    toggleCrosshair();
    // The old band has to be inverted away with its old shape before the new one is set.
    cursor_.setBand(anchorX, anchorY, kind == 0 ? BandMode::Line : BandMode::Rectangle);
    toggleCrosshair();
    present();
}

void SimulationWindow::clearRubberBand()
{
    toggleCrosshair();
    cursor_.setBandMode(BandMode::None);
    toggleCrosshair();
    present();
}

void SimulationWindow::roundToGrid(Point3 &point) const
{
    // The limit also keeps a zero spacing away from roundToSpacing. The height is not rounded.
    const double spacing = model_.gridSpacing();
    if (model_.gridVisible() && spacing > 0.01) {
        point.x = roundToSpacing(point.x, spacing);
        point.y = roundToSpacing(point.y, spacing);
    }
}

// Takes millimetres; the conversion to inches touches only the numbers shown.
void SimulationWindow::showPosition(double x, double y, double z)
{
    const double scale = model_.inches() ? kMillimetreToInch : 1.0;
    panel_.showX(x * scale);
    panel_.showY(y * scale);
    panel_.showZ(z * scale);
}

void SimulationWindow::mouseMove(int sx, int sy, const InputState &)
{
    // The old square and figures come off at their old place before any position changes.
    removeSnapMark();
    invertCursorFigures();
    cursor_.moveTo(sx, sy);
    snapX_ = sx;
    snapY_ = sy;
    const Point3 point = unproject(sx, sy);
    const int mask = model_.pickMask();

    if (highlighted_) {
        // A highlight stays while the mask still asks for entities and the same one is nearest,
        // which spares redrawing it at each mouse step.
        const bool stays = (mask & kEntityKindBits) != 0 &&
                           model_.nearestEntity(point.x, point.y, 0.0) == highlighted_;
        if (!stays)
            unhighlight();
    }
    Point3 snapped;
    // A snap point goes before a new highlight, and a new highlight is looked for only when none
    // has stayed. The square is drawn where snapX_ and snapY_ stand after the call.
    if ((mask & kPickFreePosition) && model_.snapToEntityPoint(*this, snapX_, snapY_, snapped)) {
        CanvasCursor::invertSnapSquare(raster(), snapX_, snapY_);
        snapShown_ = true;
    } else if (!highlighted_ && (mask & kEntityKindBits) != 0) {
        if (const CadEntity *entity = model_.nearestEntity(point.x, point.y, 0.0)) {
            drawEntity(*entity, DrawMode::Highlight);
            highlighted_ = entity;
        }
    }
    // The figures return only after the entities are painted, so that their next inversion meets
    // the same pixels.
    invertCursorFigures();

    Point3 shown = point;
    roundToGrid(shown);
    showPosition(shown.x, shown.y, 0.0);
    present();
}

void SimulationWindow::leftButtonDown(int sx, int sy, const InputState &)
{
    Point3 point = unproject(sx, sy);
    // Local copies, because snapX_ and snapY_ tell where the square on the raster has to be
    // inverted away.
    int snapX = sx;
    int snapY = sy;
    Point3 snapped;
    // A snapped point is delivered as it is; only a free one is rounded to the grid.
    if ((model_.pickMask() & kPickFreePosition) &&
        model_.snapToEntityPoint(*this, snapX, snapY, snapped))
        point = snapped;
    else
        roundToGrid(point);
    model_.deliverPoint(point);
    showPosition(point.x, point.y, point.z);
}

// Does for a position in drawing coordinates what mouseMove does for a pixel, except that the old
// highlight is dropped in any case and the position is shown unrounded.
void SimulationWindow::moveCursorTo(double x, double y, double z)
{
    removeSnapMark();
    invertCursorFigures();
    unhighlight();
    const ViewPixel at = projectPoint(x, y, z);
    cursor_.moveTo(at.x, at.y);
    snapX_ = at.x;
    snapY_ = at.y;
    const int mask = model_.pickMask();
    Point3 snapped;
    if ((mask & kPickFreePosition) && model_.snapToEntityPoint(*this, snapX_, snapY_, snapped)) {
        CanvasCursor::invertSnapSquare(raster(), snapX_, snapY_);
        snapShown_ = true;
    } else if ((mask & kEntityKindBits) != 0) {
        if (const CadEntity *entity = model_.nearestEntity(x, y, z)) {
            drawEntity(*entity, DrawMode::Highlight);
            highlighted_ = entity;
        }
    }
    invertCursorFigures();
    showPosition(x, y, z);
    present();
}

void SimulationWindow::fitViewToStock()
{
    view_.fitToStock(model_.stock(), false);
    refresh();
}

void SimulationWindow::zoomToWindow(double x1, double y1, double, double x2, double y2, double)
{
    view_.zoomTo(x1, y1, x2, y2);
    refresh();
}

// The outline must be off the raster when it is rebuilt: a shown one could not be inverted away
// with another shape. The animator erases it before it asks for a new tool.
void SimulationWindow::buildToolOutline(double diameter)
{
    outline_.buildOutline([this](double x, double y, double z) { return projectPoint(x, y, z); },
                          diameter);
}

// Inverts the outline and the tool's mark on the Z gauge together, and leaves toolShown_ and
// toolPoint_ to the caller.
void SimulationWindow::invertToolAt(const ViewPixel &point)
{
    outline_.drawOutline(raster(), point.x, point.y);
    Pen mark(raster(), kBlackPixel, RasterOp::Invert);
    mark.line(kToolMarkLeft, point.gaugeY, kToolMarkRight, point.gaugeY);
}

void SimulationWindow::invertTool()
{
    invertToolAt(toolPoint_);
}

void SimulationWindow::toggleToolMark(const ViewPixel &point)
{
    // A run moves the outline by two calls: with A shown, a call at A hides it, and one at B then
    // shows and tracks it there.
    if (toolShown_ && point == toolPoint_) {
        invertTool();
        toolShown_ = false;
    } else if (!toolShown_) {
        toolPoint_ = point;
        invertTool();
        toolShown_ = true;
    } else {
        invertToolAt(point); // a second outline: inverted, but not tracked
    }
}

void SimulationWindow::moveToolTo(const ViewPixel &point)
{
    // The old outline is inverted at the old toolPoint_, so this comes before the new point is
    // stored.
    if (toolShown_)
        invertTool();
    toolPoint_ = point;
    invertTool();
    toolShown_ = true;
}

void SimulationWindow::hideTool()
{
    if (toolShown_) {
        invertTool();
        toolShown_ = false;
    }
}

// Runs paint with the inverted figures lifted. The paint must leave the cursor, toolPoint_ and
// toolShown_ as they are, or the second inversion would not match the first. A snap mark or
// highlight does not come back afterwards.
template <typename Paint> void SimulationWindow::paintUnderFigures(const Paint &paint)
{
    // Read once, as the first toggle clears two of these conditions; both toggles run or neither
    // does.
    const bool figures = snapShown_ || highlighted_ || cursor_.drawsIn(raster());
    if (figures)
        toggleCrosshair();
    if (toolShown_)
        invertTool();
    paint();
    if (toolShown_)
        invertTool();
    if (figures)
        toggleCrosshair();
}

void SimulationWindow::drawPath(const ViewPixel &from, const ViewPixel &to, PathColour colour)
{
    const PathStroke path{from.x, from.y, to.x, to.y, colour};
    drawPaths({&path, 1});
}

void SimulationWindow::drawPaths(std::span<const PathStroke> paths, WorkerPool *bands)
{
    // Fewer paths than this are drawn on the caller's thread: waking the pool would cost more.
    constexpr std::size_t kPathsWorthBands = 256;
    // The path is painted over, not inverted, where the cursor figures and the tool cross it.
    // They are inverted the same before and after every path, and two inversions cancel: once
    // around them all is the same picture.
    paintUnderFigures([&] {
        Raster &target = raster();
        const auto drawRows = [&](int firstRow, int endRow) {
            for (const PathStroke &path : paths)
                target.drawLineInRows(path.fromX, path.fromY, path.toX, path.toY,
                                      pixelOf(path.colour.red, path.colour.green, path.colour.blue),
                                      RasterOp::Copy, firstRow, endRow);
        };
        if (!bands || paths.size() < kPathsWorthBands) {
            drawRows(0, target.height());
            return;
        }
        // A band for each thread: a path that crosses bands is walked in each of them.
        const std::size_t count = bands->helpers() + 1;
        // Each band ends where the next begins, so no row is missed or drawn twice: 601 rows for
        // two threads split into 0 to 299 and 300 to 600. The product is taken in long long so
        // that it cannot overflow an int.
        const auto rowOf = [&](std::size_t band) {
            return static_cast<int>(static_cast<long long>(target.height()) *
                                    static_cast<long long>(band) / static_cast<long long>(count));
        };
        // Every band goes through all the paths in their order, so where two cross, the later
        // colour wins just as on one thread, and no two bands write the same row.
        bands->run(count, [&](std::size_t band) { drawRows(rowOf(band), rowOf(band + 1)); });
    });
    // Once per move, so that the end of a run is shown without waiting for a look.
    present();
}

// Also drives the display during a run: a full look paints the overlay's frame, flushes the canvas
// and asks the poll. Without a clock each call is a full look.
bool SimulationWindow::stopRequested()
{
    if (clock_) {
        const std::int64_t now = clock_->microseconds();
        // With an interval of 16000, a call 5000 microseconds after the last look returns false at
        // once and one at 16000 looks again. A stop can thus go unnoticed until the next look.
        // looked_ lets the first call through whatever lastLook_ holds.
        if (looked_ && now - lastLook_ < displayInterval_)
            return false;
        lastLook_ = now;
        looked_ = true;
    }
    if (overlay_) {
        paintUnderFigures([this] {
            // The triad is put back only when the overlay reports a frame, and still under the
            // lifted figures.
            if (overlay_->runFrame(*this))
                paintTriad(raster(), view_, model_.stock(), &canvas(), settings_.colourSet());
        });
    }
    present();
    // With no poll set, the run is never told to stop.
    return stopPoll_ && stopPoll_();
}

// RunView hands a run's calls on to the window, so paths drawn by a run lift the cursor figures
// and the tool like any other path.
ViewPixel SimulationWindow::RunView::project(double x, double y, double z)
{
    return window_.projectPoint(x, y, z);
}

ExactPixel SimulationWindow::RunView::projectExact(double x, double y, double z)
{
    return window_.view().projectExact(x, y, z);
}

void SimulationWindow::RunView::drawPath(ViewPixel from, ViewPixel to, PathColour colour)
{
    window_.drawPath(from, to, colour);
}

// A toggle, not a plain draw: the second call at the same pixel removes the mark.
void SimulationWindow::RunView::drawToolMark(ViewPixel at)
{
    window_.toggleToolMark(at);
}

// The tool type is ignored; the outline here depends on the diameter alone.
void SimulationWindow::RunView::buildToolOutline(int, double diameter)
{
    window_.buildToolOutline(diameter);
}

bool SimulationWindow::RunView::stopRequested()
{
    return window_.stopRequested();
}

void SimulationWindow::RunView::refresh()
{
    window_.refresh();
}

// Forgetting the last look makes the next stopRequested a full one. A null clock turns the spacing
// of looks off.
void SimulationWindow::setFlushClock(Clock *clock, std::int64_t displayIntervalMicroseconds)
{
    clock_ = clock;
    displayInterval_ = displayIntervalMicroseconds;
    looked_ = false;
}

// The pointer is kept and used by later repaints and looks, so the overlay has to outlive them or
// be replaced by null first. The refresh also clears the path drawn so far.
void SimulationWindow::setOverlay(SimulationOverlay *overlay)
{
    overlay_ = overlay;
    refresh();
}

void SimulationWindow::present()
{
    canvas().flush();
}

} // namespace ruvize
