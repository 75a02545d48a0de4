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

// What a move took from the stock: the volume (cubic millimetres) and where its centre lies.
struct MoveCut {
    double volume = 0.0;
    double x = 0.0, y = 0.0;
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
    // Cuts the queued moves; the result is what each removed, in the order they were added,
    // valid until the next add().
    std::span<const MoveCut> flush();

private:
    struct Reach {
        HeightMap::Span columns, rows;
    };
    Reach reachOf(const CutMove &move) const;
    void cutTile(int tile);
    // The volume, and its first moments in X and Y, taken from the tile.
    MoveCut cutMoveInTile(const CutMove &move, const Reach &reach, int tile);

    HeightMap &map_;
    WorkerPool &pool_;
    std::vector<CutMove> moves_;
    std::vector<Reach> reaches_;
    std::vector<MoveCut> cuts_;
    // Per tile: the batch's moves that reach into it, and what each removed there.
    std::vector<std::vector<std::uint32_t>> tileMoves_;
    std::vector<std::vector<MoveCut>> tileCuts_;
    std::vector<int> touchedTiles_;
};

} // namespace ruvize
