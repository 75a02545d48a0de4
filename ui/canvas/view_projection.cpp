/*
 * Maps model millimetres to client pixels and back through rect_, the part of the view's plane
 * that fills the window. A point is first brought into that plane according to the view kind, then
 * scaled to the client area with Y turned downward. fitToStock, resize and zoomTo leave both axes
 * with the same millimetres per pixel: the axis that needs the larger scale sets it, and the other
 * is widened around its centre.
 */
#include "ui/canvas/view_projection.h"

#include "platform/view_axes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace ruvize {
ViewProjection::ViewProjection(ViewKind kind, int width, int height)
    : kind_(kind), width_(std::max(width, 1)), height_(std::max(height, 1))
{
}

ViewProjection::PlanePoint ViewProjection::planePoint(double x, double y, double z) const
{
    // Height moves a point only along v, never sideways; the top view drops it altogether.
    const auto onAxes = [x, y, z](const ViewAxes &a) -> PlanePoint {
        return {a.ux * x + a.uy * y, a.vx * x + a.vy * y + a.vz * z};
    };
    switch (kind_) {
    case ViewKind::Top:
        break;
    case ViewKind::Isometric:
        return onAxes(kIsometricAxes);
    case ViewKind::Parallel:
        return onAxes(kParallelAxes);
    }
    return {x, y};
}

ExactPixel ViewProjection::projectExact(double x, double y, double z) const
{
    const auto [u, v] = planePoint(x, y, z);
    const double w = width_;
    const double h = height_;
    // With rect_ from 0 to 100 both ways and a 200 by 200 window, the plane point (25, 75) lands
    // on (50, 50).
    return {(u - rect_.xmin) / (rect_.xmax - rect_.xmin) * w,
            h - (v - rect_.ymin) / (rect_.ymax - rect_.ymin) * h};
}

ViewPixel ViewProjection::project(double x, double y, double z, double originZ) const
{
    const ExactPixel exact = projectExact(x, y, z);
    const double h = height_;
    const double spanY = rect_.ymax - rect_.ymin;
    ViewPixel point;
    point.x = toPixel(exact.x);
    point.y = toPixel(exact.y);
    // The gauge shares the vertical scale and puts z = -originZ a quarter of the window above its
    // bottom edge. With a height of 200, a span of 100 and originZ 20, z = 0 lands on 200 - (40 +
    // 50) = 110.
    point.gaugeY = toPixel(h - (h / spanY * (z + originZ) + height_ / 4));
    return point;
}

Point3 ViewProjection::unproject(int sx, int sy) const
{
    Point3 point;
    point.x = rect_.xmin + (rect_.xmax - rect_.xmin) * sx / width_;
    // Row height_ gives ymin and row 0 gives ymax, undoing the turn of Y in projectExact.
    point.y = rect_.ymin - (rect_.ymax - rect_.ymin) * (sy - height_) / height_;
    return point;
}

void ViewProjection::fitToStock(const StockBox &stock, bool creationShift)
{
    // A new window fits the stock's outline seen from the top and lifts a slanted picture by a
    // third. A later fit of a slanted view fits the projected box itself: the outline would
    // leave the front and the height of the stock outside the window.
    double left = -stock.originX;
    double bottom = -stock.originY;
    double right = left + stock.length;
    double top = bottom + stock.width;
    if (!creationShift && kind_ != ViewKind::Top) {
        // The box starts inside out, so the first corner sets all four sides. The eight corners
        // suffice because the projection is linear.
        left = bottom = std::numeric_limits<double>::infinity();
        right = top = -std::numeric_limits<double>::infinity();
        for (const double x : {-stock.originX, stock.length - stock.originX})
            for (const double y : {-stock.originY, stock.width - stock.originY})
                for (const double z : {-stock.originZ, stock.height - stock.originZ}) {
                    const auto [u, v] = planePoint(x, y, z);
                    left = std::min(left, u);
                    right = std::max(right, u);
                    bottom = std::min(bottom, v);
                    top = std::max(top, v);
                }
    }
    const double length = right - left;
    const double width = top - bottom;
    const double w = width_;
    const double h = height_;
    // An 80 by 40 stock with its corner at the origin, in a 200 by 200 window, needs 0.4 mm per
    // pixel along X and 0.2 along Y, so X sets the scale. X runs from -16 to 96, and Y gets the
    // same 112 mm around 20, from -36 to 76.
    if (width / h < length / w) {
        rect_.xmin = left - 0.2 * length;
        rect_.xmax = rect_.xmin + 1.4 * length;
        const double span = (rect_.xmax - rect_.xmin) / w * h;
        const double centre = bottom + width / 2.0;
        rect_.ymin = centre - span / 2.0;
        rect_.ymax = centre + span / 2.0;
    } else {
        rect_.ymin = bottom - 0.2 * width;
        rect_.ymax = rect_.ymin + 1.4 * width;
        const double span = (rect_.ymax - rect_.ymin) / h * w;
        const double centre = left + length / 2.0;
        rect_.xmin = centre - span / 2.0;
        rect_.xmax = centre + span / 2.0;
    }
    if (creationShift && kind_ != ViewKind::Top) {
        // Lowering the rectangle raises the picture, since a point then lies higher above ymin.
        const double third = (rect_.ymax - rect_.ymin) / 3.0;
        rect_.ymin -= third;
        rect_.ymax -= third;
    }
}

void ViewProjection::resize(int width, int height)
{
    // The new size goes in first, so the scales below are those of the old rectangle in the new
    // window. For 100 by 100 mm in 200 by 100 pixels they are 0.5 and 1, so Y stays and X widens
    // to 200 mm.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    const double scaleX = (rect_.xmax - rect_.xmin) / width_;
    const double scaleY = (rect_.ymax - rect_.ymin) / height_;
    if (scaleY < scaleX) {
        const double centre = (rect_.ymin + rect_.ymax) / 2.0;
        const double span = scaleX * height_;
        rect_.ymin = centre - span / 2.0;
        rect_.ymax = centre + span / 2.0;
    } else {
        const double centre = (rect_.xmin + rect_.xmax) / 2.0;
        const double span = scaleY * width_;
        rect_.xmin = centre - span / 2.0;
        rect_.xmax = centre + span / 2.0;
    }
}

bool ViewProjection::zoomTo(double x1, double y1, double x2, double y2)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    if (x2 - x1 <= 0.01 || y2 - y1 <= 0.01)
        return false;
    // The larger scale wins, which keeps the whole chosen rectangle visible: 10 by 40 mm in a
    // square window becomes 40 by 40 around the same centre.
    const double scaleX = (x2 - x1) / width_;
    const double scaleY = (y2 - y1) / height_;
    if (scaleY < scaleX) {
        rect_.xmin = x1;
        rect_.xmax = x2;
        const double centre = (y1 + y2) / 2.0;
        const double span = scaleX * height_;
        rect_.ymin = centre - span / 2.0;
        rect_.ymax = centre + span / 2.0;
    } else {
        rect_.ymin = y1;
        rect_.ymax = y2;
        const double centre = (x1 + x2) / 2.0;
        const double span = scaleY * width_;
        rect_.xmin = centre - span / 2.0;
        rect_.xmax = centre + span / 2.0;
    }
    return true;
}

} // namespace ruvize
