/*
 * Draws the cursor figures and the snap square by inversion. To move the cursor, invert the
 * figures, change position or band, then invert again; a change made before the first inversion
 * leaves the old figure standing.
 */
#include "ui/canvas/canvas_cursor.h"

namespace ruvize {

// False only when both cross-hair lines miss the raster and no band is set: at (-1, -1) neither
// shows, while at (-1, 5) the row line can.
bool CanvasCursor::drawsIn(const Raster &raster) const
{
    const bool rowOutside = y_ < 0 || y_ >= raster.height();
    const bool columnOutside = x_ < 0 || x_ >= raster.width();
    return !(rowOutside && columnOutside && bandMode_ == BandMode::None);
}

void CanvasCursor::invertFigures(Raster &raster) const
{
    if (!drawsIn(raster))
        return;
    Pen pen(raster, kBlackPixel, RasterOp::Invert);
    if (bandMode_ != BandMode::Rectangle) {
        pen.line(0, y_, raster.width() - 1, y_);
        pen.line(x_, 0, x_, raster.height() - 1);
    }
    if (bandMode_ == BandMode::Line) {
        pen.line(anchorX_, anchorY_, x_, y_);
    } else if (bandMode_ == BandMode::Rectangle) {
        // A line leaves out its last pixel, which the next side starts on, so a corner is not
        // inverted twice and cancelled.
        pen.moveTo(anchorX_, anchorY_);
        pen.lineTo(x_, anchorY_);
        pen.lineTo(x_, y_);
        pen.lineTo(anchorX_, y_);
        pen.lineTo(anchorX_, anchorY_);
    }
}

void CanvasCursor::invertSnapSquare(Raster &raster, int x, int y)
{
    Pen pen(raster, kBlackPixel, RasterOp::Invert);
    pen.moveTo(x - 3, y + 3);
    pen.lineTo(x + 3, y + 3);
    pen.lineTo(x + 3, y - 3);
    pen.lineTo(x - 3, y - 3);
    pen.lineTo(x - 3, y + 3);
}

} // namespace ruvize
