#pragma once

#include "interpreter/block_reader.h"
#include "nc/vocabulary.h"

#include <cstddef>

namespace ruvize {

// The block being executed: its reader, the words read so far and the points they define.
struct BlockState {
    BlockReader reader;
    Word word;             // the current word; meaningless once the block has ended
    bool ended = false;    // the block is complete: nothing more is read
    bool repeated = false; // the motion code comes from an earlier block (the block starts
                           // with an axis word)
    bool tailOnly = false; // starts with its tail words (N40M05): the modal move repeats
                           // with length zero
    int code = -1;         // the motion code this block executes
    Point3 start;          // the programmed position at the start of the block
    Point3 target;
    Point3 centre;
    bool hasAxis[3] = {false, false, false};
    double dwellSeconds = 0.0;
    double arcRadius = 0.0; // R of a radius arc, in millimetres; 0: the centre is given by offsets
    bool halt = false;      // M00: halt after the block's motion
    std::size_t line = 0;   // the document line of the block
    std::size_t nextLine = 0; // the line to execute next; a code unit may move it on (G57 skips
                              // its definition)
};

} // namespace ruvize
