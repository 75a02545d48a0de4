#include "stock/part_picture.h"

#include "platform/view_axes.h"
#include "stock/height_map.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

// A cut shallower than this is the top still: rounding, or a tool that only touched it.
constexpr double kUncutDepth = 1e-3;

struct Colour {
    double r, g, b;
};

constexpr Colour kStockColour{196, 198, 204};
constexpr Colour kShallowColour{236, 184, 84};
constexpr Colour kDeepColour{52, 104, 200};
constexpr Colour kHoleColour{58, 58, 62};
constexpr Pixel kMarkPixel = pixelOf(230, 0, 0);

// A pixel coordinate held far outside any picture, so that a view zoomed in on a corner of the
// stock (or a NaN) never overflows the conversion.
int toScreen(double value)
{
    constexpr double kFar = 1e6;
    if (!(value > -kFar))
        return static_cast<int>(-kFar);
    if (!(value < kFar))
        return static_cast<int>(kFar);
    return static_cast<int>(std::floor(value));
}

Pixel shaded(const Colour &colour, double light)
{
    const auto channel = [light](double value) {
        return static_cast<std::uint8_t>(std::clamp(value * light, 0.0, 255.0));
    };
    return pixelOf(channel(colour.r), channel(colour.g), channel(colour.b));
}

// The colour of the material's top at a depth below the stock's top.
Colour surfaceColour(double depth, double thickness)
{
    if (depth < kUncutDepth)
        return kStockColour;
    if (depth > thickness - kUncutDepth)
        return kHoleColour;
    const double f = std::clamp(depth / thickness, 0.0, 1.0);
    return {kShallowColour.r + f * (kDeepColour.r - kShallowColour.r),
            kShallowColour.g + f * (kDeepColour.g - kShallowColour.g),
            kShallowColour.b + f * (kDeepColour.b - kShallowColour.b)};
}

class PartPainter {
public:
    PartPainter(const HeightMap &map, const PartProjection &projection, Raster &raster)
        : map_(map), p_(projection), raster_(raster), thickness_(map.box().zmax - map.box().zmin)
    {
        // The light from the upper left and above, in model axes (left is -X, up is +Y).
        const double length = std::sqrt(1.0 + 1.0 + 2.0);
        light_[0] = -1.0 / length;
        light_[1] = 1.0 / length;
        light_[2] = std::sqrt(2.0) / length;
    }

    void paint();

private:
    double heightAt(double x, double y) const;
    double lightAt(int column, int row) const;
    int columnOf(double x) const
    {
        return std::clamp(static_cast<int>((x - map_.box().xmin) / map_.cellWidth()), 0,
                          map_.columns() - 1);
    }
    int rowOf(double y) const
    {
        return std::clamp(static_cast<int>((y - map_.box().ymin) / map_.cellDepth()), 0,
                          map_.rows() - 1);
    }
    void fillSpan(int sx, int top, int bottom, Pixel pixel);
    struct Range {
        long firstColumn, lastColumn, firstRow, lastRow;
    };
    Range visible(double sx, double sy, long columns, long rows) const;

    const HeightMap &map_;
    const PartProjection &p_;
    Raster &raster_;
    double thickness_;
    double light_[3];
};

double PartPainter::heightAt(double x, double y) const
{
    return map_.height(columnOf(x), rowOf(y));
}

// Lambert's law on the normal from the neighbouring cells, never darker than the ambient.
double PartPainter::lightAt(int column, int row) const
{
    const int left = std::max(column - 1, 0), right = std::min(column + 1, map_.columns() - 1);
    const int below = std::max(row - 1, 0), above = std::min(row + 1, map_.rows() - 1);
    const double dx = (map_.height(right, row) - map_.height(left, row)) /
                      (std::max(right - left, 1) * map_.cellWidth());
    const double dy = (map_.height(column, above) - map_.height(column, below)) /
                      (std::max(above - below, 1) * map_.cellDepth());
    const double length = std::sqrt(dx * dx + dy * dy + 1.0);
    const double lambert = (-dx * light_[0] - dy * light_[1] + light_[2]) / length;
    return 0.45 + 0.6 * std::max(lambert, 0.0);
}

void PartPainter::fillSpan(int sx, int top, int bottom, Pixel pixel)
{
    if (sx < 0 || sx >= raster_.width())
        return;
    top = std::max(top, 0);
    bottom = std::min(bottom, raster_.height() - 1);
    Pixel *column = raster_.data() + sx;
    for (int sy = top; sy <= bottom; ++sy)
        column[static_cast<std::ptrdiff_t>(sy) * raster_.width()] = pixel;
}

// The samples of the lattice (step sx, sy from the stock's corner) that can land on the
// picture: the picture's corners taken back into the model at the stock's bottom and top.
PartPainter::Range PartPainter::visible(double sx, double sy, long columns, long rows) const
{
    const StockBounds &box = map_.box();
    const double det = p_.ux * p_.vy - p_.uy * p_.vx;
    double xLow = HUGE_VAL, xHigh = -HUGE_VAL, yLow = HUGE_VAL, yHigh = -HUGE_VAL;
    for (double px : {0.0, static_cast<double>(raster_.width())}) {
        for (double py : {0.0, static_cast<double>(raster_.height())}) {
            for (double z : {box.zmin, box.zmax}) {
                const double u = (px - p_.offsetX) / p_.scaleX;
                const double v = (p_.offsetY - py) / p_.scaleY - p_.vz * z;
                const double x = (u * p_.vy - p_.uy * v) / det;
                const double y = (p_.ux * v - p_.vx * u) / det;
                xLow = std::min(xLow, x), xHigh = std::max(xHigh, x);
                yLow = std::min(yLow, y), yHigh = std::max(yHigh, y);
            }
        }
    }
    const auto index = [](double value, double origin, double step, long count) {
        const double k = std::floor((value - origin) / step);
        return static_cast<long>(std::clamp(k, 0.0, static_cast<double>(count - 1)));
    };
    return {index(xLow, box.xmin, sx, columns), index(xHigh, box.xmin, sx, columns),
            index(yLow, box.ymin, sy, rows), index(yHigh, box.ymin, sy, rows)};
}

// Samples the stock at under half a pixel, so that neither coarse cells nor a fine grid leave
// gaps, far side first (the painter's order for a view from +X, -Y, above): every sample draws
// its top, and in the isometric view the side below it down to where the nearer samples
// begin.
void PartPainter::paint()
{
    const StockBounds &box = map_.box();
    const double pixel = std::max(std::fabs(p_.scaleX), std::fabs(p_.scaleY));
    const double step = std::min({0.45 / pixel, map_.cellWidth(), map_.cellDepth()});
    const double columnsWanted = std::ceil((box.xmax - box.xmin) / step);
    const double rowsWanted = std::ceil((box.ymax - box.ymin) / step);
    if (!(columnsWanted * rowsWanted < 1e15))
        return;
    const auto columns = std::max(1L, static_cast<long>(columnsWanted));
    const auto rows = std::max(1L, static_cast<long>(rowsWanted));
    const double sx = (box.xmax - box.xmin) / static_cast<double>(columns);
    const double sy = (box.ymax - box.ymin) / static_cast<double>(rows);
    const Range range = visible(sx, sy, columns, rows);
    for (long j = range.lastRow; j >= range.firstRow; --j) {
        const double y = box.ymin + (static_cast<double>(j) + 0.5) * sy;
        for (long i = range.firstColumn; i <= range.lastColumn; ++i) {
            const double x = box.xmin + (static_cast<double>(i) + 0.5) * sx;
            const int column = columnOf(x), row = rowOf(y);
            const double h = map_.height(column, row);
            const Pixel top = shaded(surfaceColour(box.zmax - h, thickness_), lightAt(column, row));
            const int px = toScreen(p_.screenX(x, y));
            const int py = toScreen(p_.screenY(x, y, h));
            if (!p_.showsSides()) {
                fillSpan(px, py, py, top);
                continue;
            }
            // The side seen below this sample: down to the nearer neighbours' tops, or to the
            // stock's bottom at its front and right edges.
            const double front = j > 0 ? heightAt(x, y - sy) : box.zmin;
            const double right = i + 1 < columns ? heightAt(x + sx, y) : box.zmin;
            const double nearer = std::min(front, right);
            const int sideBottom = toScreen(p_.screenY(x, y, nearer));
            if (sideBottom > py)
                fillSpan(px, py + 1, sideBottom,
                         shaded(h - box.zmin < kUncutDepth ? kHoleColour : kStockColour,
                                front <= right ? 0.62 : 0.8));
            fillSpan(px, py, py, top);
        }
    }
}

void drawMark(Raster &raster, int cx, int cy)
{
    constexpr int kRadius = 7;
    for (int k = 0; k < 64; ++k) {
        const double a = k * 2.0 * 3.14159265358979323846 / 64.0;
        const int x = cx + static_cast<int>(std::lround(kRadius * std::cos(a)));
        const int y = cy + static_cast<int>(std::lround(kRadius * std::sin(a)));
        raster.plot(x, y, kMarkPixel, RasterOp::Copy);
        raster.plot(x + 1, y, kMarkPixel, RasterOp::Copy);
    }
}

} // namespace

namespace {

PartProjection onAxes(const ViewAxes &axes)
{
    PartProjection p;
    p.ux = axes.ux;
    p.uy = axes.uy;
    p.vx = axes.vx;
    p.vy = axes.vy;
    p.vz = axes.vz;
    return p;
}

} // namespace

PartProjection PartProjection::top()
{
    return onAxes(kTopAxes);
}

PartProjection PartProjection::isometric()
{
    return onAxes(kIsometricAxes);
}

PartProjection PartProjection::parallel()
{
    return onAxes(kParallelAxes);
}

void PartProjection::fit(const HeightMap &map, int width, int height)
{
    const StockBounds &b = map.box();
    double uLow = HUGE_VAL, uHigh = -HUGE_VAL, vLow = HUGE_VAL, vHigh = -HUGE_VAL;
    for (double x : {b.xmin, b.xmax}) {
        for (double y : {b.ymin, b.ymax}) {
            for (double z : {b.zmin, b.zmax}) {
                const double u = ux * x + uy * y;
                const double v = vx * x + vy * y + vz * z;
                uLow = std::min(uLow, u), uHigh = std::max(uHigh, u);
                vLow = std::min(vLow, v), vHigh = std::max(vHigh, v);
            }
        }
    }
    constexpr double kFill = 0.9;
    const double scale = std::min(kFill * width / (uHigh - uLow), kFill * height / (vHigh - vLow));
    scaleX = scaleY = scale;
    offsetX = width / 2.0 - scale * (uLow + uHigh) / 2.0;
    offsetY = height / 2.0 + scale * (vLow + vHigh) / 2.0;
}

void drawPart(const HeightMap &map, const PartProjection &projection, Raster &raster,
              const std::vector<PartMark> &marks)
{
    PartPainter(map, projection, raster).paint();
    for (const PartMark &mark : marks) {
        const double h =
            map.height(std::clamp(static_cast<int>((mark.x - map.box().xmin) / map.cellWidth()), 0,
                                  map.columns() - 1),
                       std::clamp(static_cast<int>((mark.y - map.box().ymin) / map.cellDepth()), 0,
                                  map.rows() - 1));
        drawMark(raster, toScreen(projection.screenX(mark.x, mark.y)),
                 toScreen(projection.screenY(mark.x, mark.y, h)));
    }
}

} // namespace ruvize
