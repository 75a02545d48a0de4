#pragma once

#include "platform/raster.h"

namespace ruvize {

// How the CAD cursor looks: the cross-hair alone, the cross-hair with a line from the anchor,
// or a rectangle between the anchor and the cursor without the cross-hair.
enum class BandMode { None = 0, Line = 1, Rectangle = 2 };

// The cursor figures of the drawing canvas. They are only ever drawn by inversion, so drawing
// a figure twice removes it and leaves whatever was drawn under it intact.
class CanvasCursor {
public:
    int x() const { return x_; }
    int y() const { return y_; }
    void moveTo(int x, int y)
    {
        x_ = x;
        y_ = y;
    }
    BandMode bandMode() const { return bandMode_; }
    void setBand(int anchorX, int anchorY, BandMode mode)
    {
        anchorX_ = anchorX;
        anchorY_ = anchorY;
        bandMode_ = mode;
    }
    void setBandMode(BandMode mode) { bandMode_ = mode; }

    // Cross-hair (without a rectangle band) and band at the current position.
    void invertFigures(Raster &raster) const;
    // Whether the figures have a pixel in the raster: off the window (the mouse elsewhere)
    // the cross-hair has none, and runs take it off around every path they draw.
    bool drawsIn(const Raster &raster) const;
    // The 7 x 7 square that marks a snapped entity point.
    static void invertSnapSquare(Raster &raster, int x, int y);

private:
    int x_ = -1;
    int y_ = -1;
    int anchorX_ = 0;
    int anchorY_ = 0;
    BandMode bandMode_ = BandMode::None;
};

} // namespace ruvize
