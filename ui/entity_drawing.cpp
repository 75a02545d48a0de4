/*
 * Draws points, lines and arcs on the simulation window's raster. Coordinates go through the
 * window's projection to pixels, and a pen in the colour chosen from mode, mark and colour set
 * draws the strokes. Arcs become a chain of chords whose number depends on the angle swept.
 */
#include "ui/entity_drawing.h"

#include "settings/settings.h"
#include "ui/simulation_window.h"
#include "ui/system_colours.h"

#include <cmath>
#include <numbers>

namespace ruvize {

// The mark counts only outside modes 1 and 2, which have colours of their own.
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
    // Drawn from the larger y to the smaller: with y at 10 it covers 12 to 8 and stops short of 7.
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

int arcChords(double start, double end)
{
    // About 50 chords per radian, whatever the radius: a full circle gives 315, a quarter 78.
    const double chords = std::trunc(16.0 * std::numbers::pi * std::fabs(end - start));
    // Bounded so that a corrupt angle cannot make the polyline endless.
    if (!(chords >= 4.0))
        return 4;
    // The limit is applied before the cast, because converting a double beyond the range of int is
    // undefined.
    return chords > 100000.0 ? 100000 : static_cast<int>(chords);
}

void drawArcEntity(SimulationWindow &window, double cx, double cy, double cz, double radius,
                   double start, double end, int mode, bool marked)
{
    const int n = arcChords(start, end);
    // The step carries the sign of the sweep, so an end below the start runs backwards; n is at
    // least 4, so the division is sound.
    const double step = (end - start) / n;
    Pen pen(window.raster(), entityColour(mode, marked, window.colourSet()));
    for (int i = 0; i <= n; ++i) {
        const double angle = start + i * step;
        const ViewPixel at =
            window.projectPoint(cx + radius * std::cos(angle), cy + radius * std::sin(angle), cz);
        if (i == 0)
            pen.moveTo(at.x, at.y);
        else
            pen.lineTo(at.x, at.y);
    }
}

} // namespace ruvize
