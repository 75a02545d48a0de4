#pragma once

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ruvize {

// The stock as a box in program coordinates, millimetres.
struct StockBounds {
    double xmin = 0.0, ymin = 0.0, zmin = 0.0;
    double xmax = 0.0, ymax = 0.0, zmax = 0.0;

    friend bool operator==(const StockBounds &, const StockBounds &) = default;
};

// The remaining material as the height of its top over each cell of a grid over the stock's
// X-Y extent. The grid is cut in square tiles, each of which knows its highest cell, so that a
// move above a tile's material costs nothing there.
class HeightMap {
public:
    static constexpr int kTileSide = 64;
    // A map of more cells would take more than a gigabyte.
    static constexpr std::size_t kMostCells = std::size_t{1} << 28;

    // Why a box and a resolution give no map; empty when they give one.
    static std::string refusal(const StockBounds &box, double resolution);
    // The box must be one that refusal() accepts.
    HeightMap(const StockBounds &box, double resolution);

    const StockBounds &box() const { return box_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    double cellWidth() const { return cellWidth_; }
    double cellDepth() const { return cellDepth_; }
    double cellX(int column) const { return box_.xmin + (column + 0.5) * cellWidth_; }
    double cellY(int row) const { return box_.ymin + (row + 0.5) * cellDepth_; }
    // The cells whose centres lie in [low, high], clamped to the grid; empty when first > last.
    struct Span {
        int first, last;
    };
    Span columnsBetween(double low, double high) const;
    Span rowsBetween(double low, double high) const;

    float height(int column, int row) const { return heights_[index(column, row)]; }
    float &height(int column, int row) { return heights_[index(column, row)]; }
    // The volume taken from the stock so far, in cubic millimetres.
    double removedVolume() const;

    int tileColumns() const { return tileColumns_; }
    int tileCount() const { return tileColumns_ * tileRows_; }
    float tileTop(int tile) const
    {
        assert(tile >= 0 && tile < tileCount());
        return tileTops_[static_cast<std::size_t>(tile)];
    }
    // The highest cell anywhere.
    float top() const { return top_; }
    // Brings the tile's highest cell up to date after its cells were lowered; a tile is only
    // ever changed by one thread at a time.
    void updateTileTop(int tile);
    // After the tiles: the highest cell of all.
    void updateTop();

private:
    // The cutters clip every span to the map first: a cell outside it is a fault of theirs.
    std::size_t index(int column, int row) const
    {
        assert(column >= 0 && column < columns_ && row >= 0 && row < rows_);
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
               static_cast<std::size_t>(column);
    }

    StockBounds box_;
    int columns_ = 0;
    int rows_ = 0;
    double cellWidth_ = 0.0;
    double cellDepth_ = 0.0;
    std::vector<float> heights_;
    int tileColumns_ = 0;
    int tileRows_ = 0;
    std::vector<float> tileTops_;
    float top_ = 0.0f;
};

} // namespace ruvize
