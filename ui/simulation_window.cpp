/*
 * Draws the simulation into one raster and lays the cursor figures, snap square and tool outline
 * over it by inversion, so that drawing one a second time removes it. Changes to them therefore
 * keep one order: take the figure off with the state it was drawn with, change that state or
 * paint, put the figure back. The flags snapShown_ and toolShown_ and the pointer highlighted_
 * record what is on the raster at the moment. The raster reaches the screen through present(),
 * which shows it at once, or presentIfDue(), which limits the rate for tool and path steps.
 */
#include "ui/simulation_window.h"

#include "platform/clock.h"
#include "settings/settings.h"
#include "ui/scene_painter.h"

#include <cmath>
#include <utility>

namespace ruvize {
namespace {

constexpr double kInchesPerMillimetre = 0.03937007874015748;
// In the pick mask this bit allows snapping to entity points and the other bits allow picking
// entities: mask 5 allows both, since 5 & ~4 is 1.
constexpr int kFreePositionBit = 4;
constexpr int kEntityKindBits = ~kFreePositionBit;

const Pixel kRapidPath = pixelOf(255, 0, 0);
const Pixel kFeedPath = pixelOf(0, 255, 0);

// Halves round away from zero, so the grid is symmetric about the origin.
double roundToSpacing(double value, double spacing)
{
    // With spacing 5, the value -7.5 gives shifted 10, remainder 0 and the result -10. The spacing
    // must not be zero, because fmod would then return NaN.
    const double shifted = std::fabs(value) + spacing / 2.0;
    const double rounded = shifted - std::fmod(shifted, spacing);
    return value > 0 ? rounded : value < 0 ? -rounded : 0.0;
}

} // namespace

// raster_ takes its size from view_, which raises sizes below 1 to 1, so view_ must stay declared
// before raster_.
SimulationWindow::SimulationWindow(ViewKind kind, int width, int height, CanvasModel &model,
                                   TextPainter *text)
    : view_(kind, width, height), raster_(view_.width(), view_.height(), pixelOf(colourOf(2))),
      model_(model), text_(text), panel_(model.inches(), text)
{
    view_.fitToStock(model_.stock(), true);
    refresh();
}

ScreenPoint SimulationWindow::project(double x, double y, double z) const
{
    return view_.project(x, y, z, model_.stock().originZ);
}

void SimulationWindow::refresh()
{
    paintScene(raster_, view_, model_.stock(), text_);
    model_.redrawEntities(*this);
    // The tool and the path are not remembered: after a repaint no outline is on the screen.
    toolShown_ = false;
    // If this stayed set, the next removeSnapMark would invert a square that is no longer there
    // and so draw one.
    snapShown_ = false;
    highlighted_ = nullptr;
    invertCursorFigures();
    present();
}

void SimulationWindow::resize(int width, int height)
{
    view_.resize(width, height);
    raster_.resize(view_.width(), view_.height(), pixelOf(colourOf(2)));
    refresh();
    panel_.refresh();
}

void SimulationWindow::invertCursorFigures()
{
    cursor_.invertFigures(raster_);
}

// The square is inverted at the stored position, so this must run before snapX_ and snapY_ change.
void SimulationWindow::removeSnapMark()
{
    if (snapShown_) {
        CanvasCursor::invertSnapSquare(raster_, snapX_, snapY_);
        snapShown_ = false;
    }
}

void SimulationWindow::unhighlight()
{
    if (highlighted_) {
        const CadEntity *entity = highlighted_;
        highlighted_ = nullptr;
        model_.drawEntity(*this, *entity, 0);
    }
}

// Called in pairs around a change to the raster. Only the cursor figures come back with the second
// call; a snap mark or highlight removed by the first stays off until a later cursor move finds
// one.
void SimulationWindow::toggleCrosshair()
{
    removeSnapMark();
    invertCursorFigures();
    unhighlight();
}

void SimulationWindow::setRubberBand(int anchorX, int anchorY, int kind)
{
    toggleCrosshair();
    // The band changes between the toggles: the first needs the old band to erase it, the second
    // draws the new one.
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

void SimulationWindow::roundToGrid(ModelPoint &point) const
{
    const double spacing = model_.gridSpacing();
    // Keeps zero and tiny spacings away from the fmod in roundToSpacing.
    if (model_.gridVisible() && spacing > 0.01) {
        point.x = roundToSpacing(point.x, spacing);
        point.y = roundToSpacing(point.y, spacing);
    }
}

void SimulationWindow::showPosition(double x, double y, double z)
{
    const double scale = model_.inches() ? kInchesPerMillimetre : 1.0;
    panel_.showX(x * scale);
    panel_.showY(y * scale);
    panel_.showZ(z * scale);
}

void SimulationWindow::mouseMove(int sx, int sy)
{
    removeSnapMark();
    invertCursorFigures();
    cursor_.moveTo(sx, sy);
    snapX_ = sx;
    snapY_ = sy;
    const ModelPoint point = unproject(sx, sy);
    const int mask = model_.pickMask();

    if (highlighted_) {
        // The highlight survives a move only while the mask still allows entities and the same one
        // is still nearest; otherwise it is redrawn plain and the search below starts afresh.
        const bool stays = (mask & kEntityKindBits) != 0 &&
                           model_.nearestEntity(point.x, point.y, 0.0) == highlighted_;
        if (!stays)
            unhighlight();
    }
    ModelPoint snapped;
    if ((mask & kFreePositionBit) && model_.snapToEntityPoint(*this, snapX_, snapY_, snapped)) {
        CanvasCursor::invertSnapSquare(raster_, snapX_, snapY_);
        snapShown_ = true;
    } else if (!highlighted_ && (mask & kEntityKindBits) != 0) {
        if (const CadEntity *entity = model_.nearestEntity(point.x, point.y, 0.0)) {
            model_.drawEntity(*this, *entity, 2);
            highlighted_ = entity;
        }
    }
    // The figures return only after the entities are drawn. Painted over, they would leave traces
    // when the next move inverts them away.
    invertCursorFigures();

    ModelPoint shown = point;
    roundToGrid(shown);
    showPosition(shown.x, shown.y, 0.0);
    present();
}

void SimulationWindow::leftButtonDown(int sx, int sy)
{
    ModelPoint point = unproject(sx, sy);
    // Copies, so that a click leaves the position of the hover mark in snapX_ and snapY_ alone.
    int snapX = sx;
    int snapY = sy;
    ModelPoint snapped;
    if ((model_.pickMask() & kFreePositionBit) &&
        model_.snapToEntityPoint(*this, snapX, snapY, snapped))
        point = snapped;
    else
        roundToGrid(point);
    model_.deliverPoint(point);
    showPosition(point.x, point.y, point.z);
}

void SimulationWindow::moveCursorTo(double x, double y, double z)
{
    removeSnapMark();
    invertCursorFigures();
    unhighlight();
    const ScreenPoint at = project(x, y, z);
    cursor_.moveTo(at.x, at.y);
    snapX_ = at.x;
    snapY_ = at.y;
    const int mask = model_.pickMask();
    ModelPoint snapped;
    if ((mask & kFreePositionBit) && model_.snapToEntityPoint(*this, snapX_, snapY_, snapped)) {
        CanvasCursor::invertSnapSquare(raster_, snapX_, snapY_);
        snapShown_ = true;
    } else if ((mask & kEntityKindBits) != 0) {
        if (const CadEntity *entity = model_.nearestEntity(x, y, z)) {
            model_.drawEntity(*this, *entity, 2);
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

void SimulationWindow::buildToolOutline(double diameter)
{
    outline_.buildOutline([this](double x, double y, double z) { return project(x, y, z); },
                          diameter);
}

void SimulationWindow::invertTool()
{
    outline_.drawOutline(raster_, toolPoint_.x, toolPoint_.y);
    Pen mark(raster_, kBlackPixel, RasterOp::Invert);
    mark.line(kToolMarkLeft, toolPoint_.gaugeY, kToolMarkRight, toolPoint_.gaugeY);
}

void SimulationWindow::moveToolTo(const ScreenPoint &point)
{
    if (toolShown_)
        invertTool();
    toolPoint_ = point;
    invertTool();
    toolShown_ = true;
    presentIfDue();
}

void SimulationWindow::hideTool()
{
    if (toolShown_) {
        invertTool();
        toolShown_ = false;
        presentIfDue();
    }
}

void SimulationWindow::drawPath(const ScreenPoint &from, const ScreenPoint &to, bool rapid)
{
    // The path is painted over, not inverted: the cursor figures and the tool are taken off
    // around it, so that inverting them away later leaves the path intact where they cross.
    toggleCrosshair();
    // toolShown_ stays set while the outline is off, so the same test below puts it back.
    if (toolShown_)
        invertTool();
    raster_.drawLine(from.x, from.y, to.x, to.y, rapid ? kRapidPath : kFeedPath, RasterOp::Copy);
    if (toolShown_)
        invertTool();
    toggleCrosshair();
    presentIfDue();
}

void SimulationWindow::setPresenter(std::function<void()> present, Clock *clock,
                                    std::int64_t intervalMicroseconds)
{
    present_ = std::move(present);
    clock_ = clock;
    presentInterval_ = intervalMicroseconds;
    // Counting starts here, so with a clock the first presentIfDue shows nothing until a full
    // interval has passed.
    lastPresent_ = clock_ ? clock_->microseconds() : 0;
}

void SimulationWindow::presentIfDue()
{
    if (!present_)
        return;
    if (clock_) {
        const std::int64_t now = clock_->microseconds();
        // With the last picture at 100000 and an interval of 16667, a call at 110000 shows nothing
        // and one at 117000 does. The raster keeps what was skipped for the next picture.
        if (now - lastPresent_ < presentInterval_)
            return;
        lastPresent_ = now;
    }
    present_();
}

void SimulationWindow::present()
{
    if (!present_)
        return;
    // Restarts the interval, so that a presentIfDue straight afterwards does not show the picture
    // again.
    if (clock_)
        lastPresent_ = clock_->microseconds();
    present_();
}

} // namespace ruvize
