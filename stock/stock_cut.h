#pragma once

#include "stock/cutter.h"
#include "stock/height_map.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ruvize {

class WorkerPool;

// A straight move of the tool tip that may cut.
struct CutMove {
    Point3 from;
    Point3 to;
    Cutter cutter;
};

// Cuts moves into the height map in batches: each batch is spread over the worker threads by
// tile, every tile taking the moves that reach it in program order, so the map and each
// move's removed volume come out as if the moves had been cut one by one.
class StockCut {
public:
    // Moves kept before add() asks for a flush: few enough to keep the batch small in memory,
    // enough that a flush pays for waking the threads.
    static constexpr std::size_t kBatchSize = 4096;

    StockCut(HeightMap &map, WorkerPool &pool);

    // Queues a move; true when the batch is full and wants flush().
    bool add(const CutMove &move);
    std::size_t pending() const { return moves_.size(); }
    // Cuts the queued moves; the result is the volume each removed (cubic millimetres), in the
    // order they were added, valid until the next add().
    std::span<const double> flush();

    const HeightMap &map() const { return map_; }

private:
    struct Reach {
        HeightMap::Span columns, rows;
    };
    Reach reachOf(const CutMove &move) const;
    void cutTile(int tile);
    double cutMoveInTile(const CutMove &move, const Reach &reach, int tile);

    HeightMap &map_;
    WorkerPool &pool_;
    std::vector<CutMove> moves_;
    std::vector<Reach> reaches_;
    std::vector<double> volumes_;
    // Per tile: the batch's moves that reach into it, and the volume each removed there.
    std::vector<std::vector<std::uint32_t>> tileMoves_;
    std::vector<std::vector<double>> tileVolumes_;
    std::vector<int> touchedTiles_;
};

} // namespace ruvize
