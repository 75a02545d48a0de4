#pragma once

#include "platform/raster.h"
#include "ui/canvas/view_projection.h"

#include <array>
#include <functional>

namespace ruvize {

// The tool as the simulation shows it: four lines up the shank and the circle of the tip,
// projected once when the tool changes and then moved across the screen by inversion.
class ToolOutline {
public:
    static constexpr int kCapacity = 100;
    static constexpr double kShankHeight = 50.0;

    using Projector = std::function<ViewPixel(double x, double y, double z)>;

    // Rebuilds the outline of a tool of the given diameter with the view's projection.
    void buildOutline(const Projector &project, double diameter);
    // Draws the outline by inversion with the projected tip on (x, y); a second call at the
    // same point erases it.
    void drawOutline(Raster &raster, int x, int y) const;

    int count() const { return count_; }

private:
    struct Vertex {
        int x = 0;
        int y = 0;
        bool draw = false; // false: move to the point
    };
    void append(const Projector &project, double x, double y, double z, bool draw);

    int referenceX_ = 0;
    int referenceY_ = 0;
    std::array<Vertex, kCapacity> vertices_{};
    int count_ = 0;
};

} // namespace ruvize
