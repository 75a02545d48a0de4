/*
 * Records a tool's wireframe as projected move and draw vertices and replays it with an inverting
 * pen. drawOutline shifts the vertices by the distance from the projected origin to the wanted
 * pixel, so moving the tool needs no new projection.
 */
#include "ui/canvas/tool_outline.h"

#include <cmath>
#include <numbers>

namespace ruvize {

void ToolOutline::append(const Projector &project, double x, double y, double z, bool draw)
{
    // A build uses 41 vertices: 8 for the shank, 1 to start the circle and 32 chord ends.
    if (count_ >= kCapacity)
        return;
    const ViewPixel point = project(x, y, z);
    vertices_[static_cast<std::size_t>(count_++)] = {point.x, point.y, draw};
}

void ToolOutline::buildOutline(const Projector &project, double diameter)
{
    // Erasing needs the same vertices that were drawn, so an outline on screen has to be inverted
    // away before this.
    count_ = 0;
    const ViewPixel origin = project(0.0, 0.0, 0.0);
    referenceX_ = origin.x;
    referenceY_ = origin.y;
    const double r = diameter / 2.0;
    const double shank[4][2] = {{-r, 0.0}, {r, 0.0}, {0.0, -r}, {0.0, r}};
    for (const auto &side : shank) {
        append(project, side[0], side[1], 0.0, false);
        append(project, side[0], side[1], kShankHeight, true);
    }
    append(project, r, 0.0, 0.0, false);
    constexpr int kChords = 32;
    for (int k = 1; k <= kChords; ++k) {
        const double angle = 2.0 * std::numbers::pi * k / kChords;
        append(project, r * std::cos(angle), r * std::sin(angle), 0.0, true);
    }
}

void ToolOutline::drawOutline(Raster &raster, int x, int y) const
{
    Pen pen(raster, kBlackPixel, RasterOp::Invert);
    const int shiftX = x - referenceX_;
    const int shiftY = y - referenceY_;
    for (int i = 0; i < count_; ++i) {
        const Vertex &vertex = vertices_[static_cast<std::size_t>(i)];
        if (vertex.draw)
            pen.lineTo(vertex.x + shiftX, vertex.y + shiftY);
        else
            pen.moveTo(vertex.x + shiftX, vertex.y + shiftY);
    }
}

} // namespace ruvize
