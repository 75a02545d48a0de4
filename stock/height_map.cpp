/*
 * Keeps the stock's remaining material as a grid of cell heights, with two coarser levels of
 * maxima above it: one per tile and one for the whole map. A box and resolution are checked first,
 * then the constructor fills every level with the stock's top. Cutting code asks for the cells
 * between two coordinates and lowers their heights. After that the changed tiles must be
 * refreshed, then the overall top, because each level is computed from the one below.
 */
#include "stock/height_map.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

// Cells along a side of the given length: the resolution rounded to fit the side exactly, so
// that the cells cover the stock and nothing beyond it.
double cellsAlong(double length, double resolution)
{
    // At least one cell, even when the side is shorter than half the resolution. A side of 10.3 at
    // resolution 1 gives 10 cells, each 1.03 wide.
    return std::max(1.0, std::round(length / resolution));
}

} // namespace

std::string HeightMap::refusal(const StockBounds &box, double resolution)
{
    const double extents[] = {box.xmax - box.xmin, box.ymax - box.ymin, box.zmax - box.zmin};
    for (double extent : extents) {
        // Written as a negated comparison so that NaN is refused too.
        if (!(extent > 0.0) || !std::isfinite(extent))
            return "The stock has no size: its length, width and height must be above 0.";
    }
    if (!(resolution > 0.0) || !std::isfinite(resolution))
        return "The resolution must be a length above 0.";
    // Multiplied as doubles: a tiny resolution could give a count that no integer type holds.
    const double cells = cellsAlong(extents[0], resolution) * cellsAlong(extents[1], resolution);
    if (cells > static_cast<double>(kMostCells))
        return "The resolution is too fine for this stock: the part would need more than " +
               std::to_string(kMostCells / 1000000) + " million cells.";
    return {};
}

HeightMap::HeightMap(const StockBounds &box, double resolution) : box_(box)
{
    columns_ = static_cast<int>(cellsAlong(box.xmax - box.xmin, resolution));
    rows_ = static_cast<int>(cellsAlong(box.ymax - box.ymin, resolution));
    cellWidth_ = (box.xmax - box.xmin) / columns_;
    cellDepth_ = (box.ymax - box.ymin) / rows_;
    const auto top = static_cast<float>(box.zmax);
    heights_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), top);
    // Rounded up, so a partial tile covers the remainder: 100 columns make 2 tiles, the second 36
    // columns wide.
    tileColumns_ = (columns_ + kTileSide - 1) / kTileSide;
    tileRows_ = (rows_ + kTileSide - 1) / kTileSide;
    tileTops_.assign(static_cast<std::size_t>(tileColumns_) * static_cast<std::size_t>(tileRows_),
                     top);
    top_ = top;
}

namespace {

HeightMap::Span span(double low, double high, double origin, double cell, int count)
{
    // Centres at origin + (k + 0.5) cell.
    const double first = std::ceil((low - origin) / cell - 0.5);
    // With origin 0 and cell 1, the range 0.5 to 2.4 gives first 0 and last 1, the centres 0.5 and
    // 1.5.
    const double last = std::floor((high - origin) / cell - 0.5);
    const double clampedFirst = std::max(first, 0.0);
    const double clampedLast = std::min(last, static_cast<double>(count - 1));
    // Also true for NaN. Clamping comes before the conversion to int, which would be undefined for
    // values out of range.
    if (!(clampedFirst <= clampedLast))
        return {0, -1};
    return {static_cast<int>(clampedFirst), static_cast<int>(clampedLast)};
}

} // namespace

HeightMap::Span HeightMap::columnsBetween(double low, double high) const
{
    return span(low, high, box_.xmin, cellWidth_, columns_);
}

HeightMap::Span HeightMap::rowsBetween(double low, double high) const
{
    return span(low, high, box_.ymin, cellDepth_, rows_);
}

double HeightMap::removedVolume() const
{
    double depth = 0.0;
    for (int row = 0; row < rows_; ++row) {
        double rowDepth = 0.0;
        for (int column = 0; column < columns_; ++column)
            rowDepth += box_.zmax - static_cast<double>(height(column, row));
        depth += rowDepth;
    }
    return depth * cellWidth_ * cellDepth_;
}

void HeightMap::updateTileTop(int tile)
{
    const int tileColumn = tile % tileColumns_;
    const int tileRow = tile / tileColumns_;
    const int column0 = tileColumn * kTileSide;
    const int row0 = tileRow * kTileSide;
    const int column1 = std::min(columns_, column0 + kTileSide);
    const int row1 = std::min(rows_, row0 + kTileSide);
    // Starting from the stock's bottom keeps the tile's top from falling below it, however deep
    // the cells were cut.
    float highest = static_cast<float>(box_.zmin);
    for (int row = row0; row < row1; ++row) {
        const float *cells = &heights_[index(column0, row)];
        highest = std::max(highest, *std::max_element(cells, cells + (column1 - column0)));
    }
    tileTops_[static_cast<std::size_t>(tile)] = highest;
}

void HeightMap::updateTop()
{
    top_ = *std::max_element(tileTops_.begin(), tileTops_.end());
}

} // namespace ruvize
