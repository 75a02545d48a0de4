/*
 * Draws points, lines and arcs into the window's raster, with the colour chosen by mode and mark.
 * Points and lines go through the window's rounded projection. Arcs work with unrounded positions:
 * arcChords sets the number of chords, the projected X and Y directions place most chord ends
 * cheaply, and the full projection settles those where rounding could go wrong.
 */
#include "ui/canvas/entity_drawing.h"

#include "interpreter/arc_turn.h"
#include "settings/settings.h"
#include "ui/canvas/simulation_window.h"
#include "ui/shell/system_colours.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ruvize {

// The mark counts only outside modes 1 and 2: a marked entity is erased and highlighted in the
// same colours as an unmarked one.
Pixel entityColour(int mode, bool marked, ColourSet colours)
{
    switch (mode) {
    case 1:
        return pixelOf(colourOf(2, colours));
    case 2:
        return pixelOf(colourOf(3, colours));
    default:
        return pixelOf(colourOf(marked ? 1 : 0, colours));
    }
}

void drawPointEntity(SimulationWindow &window, double x, double y, double z, int mode, bool marked)
{
    const ViewPixel at = window.projectPoint(x, y, z);
    Pen pen(window.raster(), entityColour(mode, marked, window.colourSet()));
    // Lines leave out their last pixel, so each stroke runs one pixel further to cover five.
    pen.line(at.x - 2, at.y, at.x + 3, at.y);
    // Runs upward, so the row left out is the top one: at y = 10 it covers rows 12 down to 8.
    pen.line(at.x, at.y + 2, at.x, at.y - 3);
}

void drawLineEntity(SimulationWindow &window, double x1, double y1, double z1, double x2, double y2,
                    double z2, int mode, bool marked)
{
    const ViewPixel a = window.projectPoint(x1, y1, z1);
    const ViewPixel b = window.projectPoint(x2, y2, z2);
    Pen pen(window.raster(), entityColour(mode, marked, window.colourSet()));
    pen.line(a.x, a.y, b.x, b.y);
}

int arcChords(double start, double end, double radiusPixels)
{
    const double sweep = std::fabs(end - start);
    // A full circle gives 16 * pi * 2 * pi = 315.8, cut to 315 chords.
    double chords = std::trunc(16.0 * std::numbers::pi * sweep);
    // A chord of angle a stands radius * (1 - cos(a / 2)) off the arc.
    constexpr double kMostOff = 0.5;
    // The test also keeps out the default radius 0, which would divide by zero, and radii under a
    // quarter pixel, where the acos argument falls below -1. At 20000 pixels a full circle needs
    // 445 chords, which replaces the 315.
    if (radiusPixels > kMostOff)
        chords =
            std::max(chords, std::ceil(sweep / (2.0 * std::acos(1.0 - kMostOff / radiusPixels))));
    // Bounded so that a corrupt angle cannot make the polyline endless.
    if (!(chords >= 4.0))
        return 4;
    // The limit is tested on the double, because converting a value too large for an int is
    // undefined. A NaN has already left through the negated test above.
    return chords > 100000.0 ? 100000 : static_cast<int>(chords);
}

namespace {

// The most pixels one model millimetre in the XY plane moves a point of the picture, in x
// and in y.
ExactPixel pixelsPerMillimetre(const ViewProjection &view, const ExactPixel &origin, double cx,
                               double cy, double cz, ExactPixel &alongX, ExactPixel &alongY)
{
    const ExactPixel x = view.projectExact(cx + 1.0, cy, cz);
    const ExactPixel y = view.projectExact(cx, cy + 1.0, cz);
    alongX = {x.x - origin.x, x.y - origin.y};
    alongY = {y.x - origin.x, y.y - origin.y};
    // Sine and cosine never exceed 1 in size, so the sum of both shifts bounds the reach: shifts
    // of 2 and -3 pixels in x give 5.
    return {std::fabs(alongX.x) + std::fabs(alongY.x), std::fabs(alongX.y) + std::fabs(alongY.y)};
}

} // namespace

void drawArcEntity(SimulationWindow &window, double cx, double cy, double cz, double radius,
                   double start, double end, int mode, bool marked)
{
    const ViewProjection &view = window.view();
    const ExactPixel centre = view.projectExact(cx, cy, cz);
    ExactPixel alongX;
    ExactPixel alongY;
    const ExactPixel scale = pixelsPerMillimetre(view, centre, cx, cy, cz, alongX, alongY);
    // The 2 extra pixels leave room for rounding, so an arc that just touches the border is still
    // drawn.
    const double reachX = std::fabs(radius) * scale.x + 2.0;
    const double reachY = std::fabs(radius) * scale.y + 2.0;
    // Every point, and so every chord, lies beyond one edge of the window.
    if (centre.x + reachX < 0.0 || centre.x - reachX > view.width() || centre.y + reachY < 0.0 ||
        centre.y - reachY > view.height())
        return;

    const int n = arcChords(start, end, std::fabs(radius) * std::max(scale.x, scale.y));
    const double step = (end - start) / n;
    ArcTurn turn(step);
    Pen pen(window.raster(), entityColour(mode, marked, window.colourSet()));
    for (int i = 0; i <= n; ++i) {
        ExactPixel at;
        // A point is the centre plus the two projected directions weighted by cosine and sine,
        // which holds because the projection is linear. Index 0 skips this branch, so the turn
        // gets its starting angle below before it is first advanced.
        if (i % ArcTurn::kExactEvery != 0) {
            turn.turn();
            at = {centre.x + radius * (turn.cos() * alongX.x + turn.sin() * alongY.x),
                  centre.y + radius * (turn.cos() * alongX.y + turn.sin() * alongY.y)};
        }
        // Stepping the angle gathers small errors. Near a pixel edge such an error could pick the
        // neighbouring pixel, so the point is computed again in full; setAngle also puts the turn
        // back on the exact angle for the steps that follow.
        if (i % ArcTurn::kExactEvery == 0 || nearPixelEdge(at.x) || nearPixelEdge(at.y)) {
            turn.setAngle(start + i * step);
            at = view.projectExact(cx + radius * turn.cos(), cy + radius * turn.sin(), cz);
        }
        const int x = toPixel(at.x);
        const int y = toPixel(at.y);
        if (i == 0)
            pen.moveTo(x, y);
        else
            pen.lineTo(x, y);
    }
}

} // namespace ruvize
