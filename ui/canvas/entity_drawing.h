#pragma once

#include "platform/raster.h"
#include "settings/settings.h"

namespace ruvize {

class SimulationWindow;

// How the CAD entities draw themselves on the simulation window: one-pixel solid strokes in
// the colour of the mode (0 normal: index 1 when marked, else 0; 1 erase: index 2, the
// background; 2 highlight: index 3) of the window's colour set, every point through the view's
// projection.
Pixel entityColour(int mode, bool marked, ColourSet colours);

// A cross of two 5-pixel strokes centred on the point's projection.
void drawPointEntity(SimulationWindow &window, double x, double y, double z, int mode, bool marked);
void drawLineEntity(SimulationWindow &window, double x1, double y1, double z1, double x2, double y2,
                    double z2, int mode, bool marked);
// Counter-clockwise from start to end angle (radians) at the centre's height, as a polyline
// of arcChords chords. An arc wholly outside the window costs nothing, and the chord ends are
// found without a sine and a cosine each, to the same pixels.
void drawArcEntity(SimulationWindow &window, double cx, double cy, double cz, double radius,
                   double start, double end, int mode, bool marked);
// The number of chords of an arc's polyline: trunc(16 * pi * |end - start|), at least 4, or
// more where the arc is so large on the screen (radiusPixels) that the chords would stand
// more than half a pixel off it.
int arcChords(double start, double end, double radiusPixels = 0.0);

} // namespace ruvize
