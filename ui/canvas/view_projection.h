#pragma once

#include "cad/cad_entity.h"
#include "interpreter/simulation_view.h"

#include <algorithm>

namespace ruvize {

enum class ViewKind { Top = 0, Isometric = 1, Parallel = 2 };

// The stock as the program header gives it, in millimetres: length along X, width along Y,
// height along Z, and the offsets of the program origin from the stock's corner.
struct StockBox {
    double length = 80.0;
    double width = 80.0;
    double height = 20.0;
    double originX = 0.0;
    double originY = 0.0;
    double originZ = 20.0;
};

// The rectangle of projected model coordinates (millimetres) that fills the client area.
struct ViewRect {
    double xmin = 0.0;
    double ymin = 0.0;
    double xmax = 1.0;
    double ymax = 1.0;
    friend bool operator==(const ViewRect &, const ViewRect &) = default;
};

// A pixel coordinate from a computed one, truncated toward zero. It stays far inside the int
// range however far the view is zoomed in or however large the stock (NaN goes far off too);
// the raster clips what lies outside the window. Inline: an arc's every point goes through it.
inline int toPixel(double value)
{
    constexpr double kLimit = 1.0e8;
    if (!(value > -kLimit)) // also catches NaN
        return static_cast<int>(-kLimit);
    return static_cast<int>(std::min(value, kLimit)); // truncation toward zero
}

// The mapping between model millimetres and client pixels of one simulation view.
class ViewProjection {
public:
    ViewProjection(ViewKind kind, int width, int height);

    ViewKind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const ViewRect &rect() const { return rect_; }
    void setRect(const ViewRect &rect) { rect_ = rect; }

    // originZ places the stock bottom on the gauge.
    ViewPixel project(double x, double y, double z, double originZ) const;
    // The client position project truncates (the gauge aside).
    ExactPixel projectExact(double x, double y, double z) const;
    // Always by the top-view mapping, whatever the kind: Z is 0.
    Point3 unproject(int sx, int sy) const;

    // Shows the whole stock with a margin. With the creation shift the top-view outline is
    // fitted and the picture of the isometric and parallel views moves up by a third, to
    // leave room for the projected height; without it those views fit the projected box.
    void fitToStock(const StockBox &stock, bool creationShift);
    // Keeps the scale of the axis that limits it, around the old centre.
    void resize(int width, int height);
    // False (and no change) when the rectangle is 0.01 mm or less in either direction.
    bool zoomTo(double x1, double y1, double x2, double y2);

private:
    // The model point in the plane of the view, before it is mapped onto the client area.
    struct PlanePoint {
        double u;
        double v;
    };
    PlanePoint planePoint(double x, double y, double z) const;

    ViewKind kind_;
    int width_;
    int height_;
    ViewRect rect_;
};

} // namespace ruvize
