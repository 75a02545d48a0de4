#pragma once

#include "platform/raster.h"

#include <vector>

namespace ruvize {

class HeightMap;

// How model points land on the picture: the point is reduced to plane coordinates
// u = ux x + uy y and v = vx x + vy y + vz z, then placed at
// (offsetX + scaleX u, offsetY - scaleY v) in pixels.
struct PartProjection {
    double ux = 1.0, uy = 0.0;
    double vx = 0.0, vy = 1.0, vz = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double offsetX = 0.0, offsetY = 0.0;

    // The views of the simulation window: seen from above, from (1, -1, 1) or about (3, -2, 1).
    static PartProjection top();
    static PartProjection isometric();
    static PartProjection parallel();
    bool showsSides() const { return vz != 0.0; }
    // Scales and places the projection so that the stock fills the picture with a margin.
    void fit(const HeightMap &map, int width, int height);

    double screenX(double x, double y) const { return offsetX + scaleX * (ux * x + uy * y); }
    double screenY(double x, double y, double z) const
    {
        return offsetY - scaleY * (vx * x + vy * y + vz * z);
    }
};

// A place on the part to mark (a warning's), program X, Y.
struct PartMark {
    double x, y;
};

// Draws the part over what the raster holds: the material's top shaded with the light from
// the upper left, the uncut top in the stock's grey, cut floors coloured by their depth (warm
// near the top, blue near the bottom), holes through the stock dark; in the isometric view
// the sides of the stock and of every step. Each mark is a red ring.
void drawPart(const HeightMap &map, const PartProjection &projection, Raster &raster,
              const std::vector<PartMark> &marks = {});

} // namespace ruvize
