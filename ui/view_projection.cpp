/*
 * Maps model points to window pixels and back through rect_, the part of the view plane that the
 * window shows. project() turns x, y and z into plane coordinates for the view kind, scales them
 * by the rectangle and flips the vertical axis, since pixels count downward. fitToStock, resize
 * and zoomTo choose rect_ so that both axes share one scale. Its spans must not be zero when
 * project() runs, because they are divisors.
 */
#include "ui/view_projection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ruvize {
int toPixel(double value)
{
    // Converting a double outside the range of int is undefined in C++, so values are held to a
    // limit that a 32-bit int can carry.
    constexpr double kLimit = 1.0e8;
    if (!(value > -kLimit)) // also catches NaN
        return static_cast<int>(-kLimit);
    return static_cast<int>(std::min(value, kLimit)); // truncation toward zero
}

ViewProjection::ViewProjection(ViewKind kind, int width, int height)
    : kind_(kind), width_(std::max(width, 1)), height_(std::max(height, 1))
{
}

ViewPixel ViewProjection::project(double x, double y, double z, double originZ) const
{
    double u = x;
    double v = y;
    switch (kind_) {
    case ViewKind::Top:
        break;
    case ViewKind::Isometric:
        u = 0.7071068 * x + 0.7071068 * y;
        v = -0.4082483 * x + 0.4082483 * y + 0.8164966 * z;
        break;
    case ViewKind::Parallel:
        u = 0.5547002 * x + 0.8320503 * y;
        v = -0.2223747 * x + 0.1482498 * y + 0.963677 * z;
        break;
    }
    const double w = width_;
    const double h = height_;
    const double spanX = rect_.xmax - rect_.xmin;
    const double spanY = rect_.ymax - rect_.ymin;
    ViewPixel point;
    point.x = toPixel((u - rect_.xmin) / spanX * w);
    point.y = toPixel(h - (v - rect_.ymin) / spanY * h);
    // With height 200, a vertical span of 100 and z + originZ = 10 this gives 200 - (2 * 10 + 50)
    // = 130.
    point.gaugeY = toPixel(h - (h / spanY * (z + originZ) + height_ / 4));
    return point;
}

ModelPoint ViewProjection::unproject(int sx, int sy) const
{
    ModelPoint point;
    // Undoes only the rectangle step of project(), so the result is a point of the view plane,
    // which equals model x and y in the Top view.
    point.x = rect_.xmin + (rect_.xmax - rect_.xmin) * sx / width_;
    point.y = rect_.ymin - (rect_.ymax - rect_.ymin) * (sy - height_) / height_;
    return point;
}

void ViewProjection::fitToStock(const StockBox &stock, bool creationShift)
{
    const double w = width_;
    const double h = height_;
    // A 100 x 50 stock with origin 0 in a 200 x 200 window is limited by its length: x runs from
    // -20 to 120, and y gets the same span of 140 around 25, from -45 to 95.
    if (stock.width / h < stock.length / w) {
        rect_.xmin = -stock.originX - 0.2 * stock.length;
        rect_.xmax = rect_.xmin + 1.4 * stock.length;
        const double span = (rect_.xmax - rect_.xmin) / w * h;
        const double centre = -stock.originY + stock.width / 2.0;
        rect_.ymin = centre - span / 2.0;
        rect_.ymax = centre + span / 2.0;
    } else {
        rect_.ymin = -stock.originY - 0.2 * stock.width;
        rect_.ymax = rect_.ymin + 1.4 * stock.width;
        const double span = (rect_.ymax - rect_.ymin) / h * w;
        const double centre = -stock.originX + stock.length / 2.0;
        rect_.xmin = centre - span / 2.0;
        rect_.xmax = centre + span / 2.0;
    }
    if (creationShift && kind_ != ViewKind::Top) {
        // Moving the rectangle down by a third moves the picture up by a third of the window.
        const double third = (rect_.ymax - rect_.ymin) / 3.0;
        rect_.ymin -= third;
        rect_.ymax -= third;
    }
}

void ViewProjection::resize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    const double scaleX = (rect_.xmax - rect_.xmin) / width_;
    const double scaleY = (rect_.ymax - rect_.ymin) / height_;
    // The coarser scale wins and the other axis grows about its centre, so nothing shown before is
    // cut off: a 100 x 100 rectangle in a 200 x 100 window becomes 200 x 100.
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
    // A refused window leaves rect_ as it was and keeps zero spans out of project().
    if (x2 - x1 <= 0.01 || y2 - y1 <= 0.01)
        return false;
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
