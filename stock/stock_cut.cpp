#include "stock/stock_cut.h"

#include "platform/worker_pool.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

// The columns of a row within the radius of the segment from a to b (horizontally): the
// footprint of the move is convex, so each row meets it in one interval.
bool footprintOnRow(const CutMove &move, double y, double &low, double &high)
{
    const double r = move.cutter.radius;
    low = HUGE_VAL;
    high = -HUGE_VAL;
    const auto circle = [&](const Point3 &centre) {
        const double dy = y - centre.y;
        if (std::fabs(dy) <= r) {
            const double half = std::sqrt(r * r - dy * dy);
            low = std::min(low, centre.x - half);
            high = std::max(high, centre.x + half);
        }
    };
    circle(move.from);
    circle(move.to);
    // The band along the segment: |cross| <= r |v| and 0 <= dot <= |v|^2, both linear in x.
    const double vx = move.to.x - move.from.x;
    const double vy = move.to.y - move.from.y;
    const double length = std::hypot(vx, vy);
    const double dy = y - move.from.y;
    if (length > 1e-9 && std::fabs(vy) > 1e-12) {
        // cross = (x - ax) vy - dy vx; dot = (x - ax) vx + dy vy.
        double bandLow = (dy * vx - r * length) / vy;
        double bandHigh = (dy * vx + r * length) / vy;
        if (bandLow > bandHigh)
            std::swap(bandLow, bandHigh);
        double along0 = -HUGE_VAL, along1 = HUGE_VAL;
        if (std::fabs(vx) > 1e-12) {
            along0 = (0.0 - dy * vy) / vx;
            along1 = (length * length - dy * vy) / vx;
            if (along0 > along1)
                std::swap(along0, along1);
        } else if (dy * vy < 0.0 || dy * vy > length * length) {
            along0 = HUGE_VAL;
        }
        const double from = std::max(bandLow, along0);
        const double to = std::min(bandHigh, along1);
        if (from <= to) {
            low = std::min(low, from + move.from.x);
            high = std::max(high, to + move.from.x);
        }
    } else if (length > 1e-9 && std::fabs(dy) <= r) {
        // Along X: the band is the segment's X extent on every row within the radius.
        low = std::min(low, std::min(move.from.x, move.to.x));
        high = std::max(high, std::max(move.from.x, move.to.x));
    }
    return low <= high;
}

} // namespace

StockCut::StockCut(HeightMap &map, WorkerPool &pool)
    : map_(map), pool_(pool), tileMoves_(static_cast<std::size_t>(map.tileCount())),
      tileCuts_(static_cast<std::size_t>(map.tileCount()))
{
    moves_.reserve(kBatchSize);
}

bool StockCut::add(const CutMove &move)
{
    moves_.push_back(move);
    return moves_.size() >= kBatchSize;
}

StockCut::Reach StockCut::reachOf(const CutMove &move) const
{
    const double r = move.cutter.radius;
    return {map_.columnsBetween(std::min(move.from.x, move.to.x) - r,
                                std::max(move.from.x, move.to.x) + r),
            map_.rowsBetween(std::min(move.from.y, move.to.y) - r,
                             std::max(move.from.y, move.to.y) + r)};
}

std::span<const MoveCut> StockCut::flush()
{
    cuts_.assign(moves_.size(), MoveCut{});
    reaches_.resize(moves_.size());
    touchedTiles_.clear();
    const int side = HeightMap::kTileSide;
    for (std::size_t m = 0; m < moves_.size(); ++m) {
        const CutMove &move = moves_[m];
        // No part of the tool is below its tip: a move whose tip stays above the material
        // cuts nothing.
        const double lowestTip = std::min(move.from.z, move.to.z);
        if (!(lowestTip < map_.top()))
            continue;
        const Reach reach = reaches_[m] = reachOf(move);
        if (reach.columns.first > reach.columns.last || reach.rows.first > reach.rows.last)
            continue;
        for (int tileRow = reach.rows.first / side; tileRow <= reach.rows.last / side; ++tileRow) {
            for (int tileColumn = reach.columns.first / side;
                 tileColumn <= reach.columns.last / side; ++tileColumn) {
                const int tile = tileRow * map_.tileColumns() + tileColumn;
                if (!(lowestTip < map_.tileTop(tile)))
                    continue;
                std::vector<std::uint32_t> &list = tileMoves_[static_cast<std::size_t>(tile)];
                if (list.empty())
                    touchedTiles_.push_back(tile);
                list.push_back(static_cast<std::uint32_t>(m));
            }
        }
    }
    pool_.run(touchedTiles_.size(), [this](std::size_t k) { cutTile(touchedTiles_[k]); });
    // Summed in tile order, so the volumes are the same whatever thread cut which tile.
    for (int tile : touchedTiles_) {
        const auto t = static_cast<std::size_t>(tile);
        for (std::size_t k = 0; k < tileMoves_[t].size(); ++k) {
            MoveCut &cut = cuts_[tileMoves_[t][k]];
            cut.volume += tileCuts_[t][k].volume;
            cut.x += tileCuts_[t][k].x;
            cut.y += tileCuts_[t][k].y;
        }
        tileMoves_[t].clear();
        tileCuts_[t].clear();
    }
    for (MoveCut &cut : cuts_) {
        if (cut.volume > 0.0) {
            cut.x /= cut.volume;
            cut.y /= cut.volume;
        }
    }
    if (!touchedTiles_.empty())
        map_.updateTop();
    moves_.clear();
    return cuts_;
}

void StockCut::cutTile(int tile)
{
    const auto t = static_cast<std::size_t>(tile);
    bool lowered = false;
    for (std::uint32_t m : tileMoves_[t]) {
        const MoveCut cut = cutMoveInTile(moves_[m], reaches_[m], tile);
        tileCuts_[t].push_back(cut);
        lowered = lowered || cut.volume > 0.0;
    }
    if (lowered)
        map_.updateTileTop(tile);
}

MoveCut StockCut::cutMoveInTile(const CutMove &move, const Reach &reach, int tile)
{
    const int side = HeightMap::kTileSide;
    const int column0 = std::max(reach.columns.first, tile % map_.tileColumns() * side);
    const int column1 = std::min(reach.columns.last, (tile % map_.tileColumns() + 1) * side - 1);
    const int row0 = std::max(reach.rows.first, tile / map_.tileColumns() * side);
    const int row1 = std::min(reach.rows.last, (tile / map_.tileColumns() + 1) * side - 1);
    const SweptCutter swept(move.cutter, move.from, move.to);
    const auto bottom = static_cast<float>(map_.box().zmin);
    const auto lowestTip =
        static_cast<float>(std::max(std::min(move.from.z, move.to.z), map_.box().zmin));
    double depth = 0.0, momentX = 0.0, momentY = 0.0;
    for (int row = row0; row <= row1; ++row) {
        const double y = map_.cellY(row);
        double low = 0.0, high = 0.0;
        if (!footprintOnRow(move, y, low, high))
            continue;
        // lowestOver() decides the cells on the edge; the interval only skips the far ones.
        const HeightMap::Span columns = map_.columnsBetween(low - 1e-9, high + 1e-9);
        const int first = std::max(column0, columns.first);
        const int last = std::min(column1, columns.last);
        for (int column = first; column <= last; ++column) {
            float &cell = map_.height(column, row);
            // Nothing of the tool comes lower than its lowest tip: a cell already down there
            // (the chords of an arc after the first, a pass over a cleared floor) stays.
            if (cell <= lowestTip)
                continue;
            const std::optional<double> lowest = swept.lowestOver(map_.cellX(column), y);
            if (!lowest || !(*lowest < cell))
                continue;
            const float cut = std::max(static_cast<float>(*lowest), bottom);
            if (cut < cell) {
                const double taken = static_cast<double>(cell) - cut;
                depth += taken;
                momentX += taken * map_.cellX(column);
                momentY += taken * y;
                cell = cut;
            }
        }
    }
    const double area = map_.cellWidth() * map_.cellDepth();
    return {depth * area, momentX * area, momentY * area};
}

} // namespace ruvize
