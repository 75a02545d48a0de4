#pragma once

#include "nc/vocabulary.h"

#include <cstddef>
#include <string>

namespace ruvize {

class MotionExecutor;
struct ModalState;

// A machine run started at a line: the skipped lines have been followed without motion, so
// the interpreter's modal state holds the modes, feed, speed they leave and the executor the
// tool and the position. Before the
// line's block runs, the mill is brought to that state: the tool the program expects, the
// spindle and the coolant as programmed, then the tool to the line's start point by a safe
// path (Z up to the retract height, across in X-Y, Z down at the program's feed).
struct LineStart {
    // The message of a start inside cutter compensation: the offset path cannot be joined
    // part-way without the move that entered it.
    static constexpr const char *kInsideCompensation =
        "ERROR : A run cannot start inside cutter compensation: start it at the block before "
        "G41/G42, or after G40";
    // Millimetres below the Z home position at which the tool crosses to the start point.
    static constexpr double kRetractBelowHome = 1.0;
    // The feed down to the start point when the skipped lines set no usable one.
    static constexpr double kApproachFeed = 200.0;

    std::size_t line = 0;
    int tool = 0;             // the tool the program has in the spindle; 0 none
    bool changeTool = false;  // the tool changer holds another one
    int spindleDirection = 0; // +1 M03, -1 M04, 0 stopped
    int spindleSpeed = 0;     // S, revolutions per minute
    bool coolant = false;     // M08 in force
    Point3 start;             // where the line's block starts, program coordinates
    double retractZ = 0.0;    // program Z of the retract height
    double feed = 0.0;        // F as programmed (millimetres)
    FeedMode feedMode = FeedMode::PerMinute;
    // The approach goes down at the program's feed; without a usable one at kApproachFeed.
    bool programFeed = false;

    // What the skipped lines left; the changer is asked which tool it holds.
    static LineStart plan(MotionExecutor &executor, const ModalState &modal, std::size_t line);
    // The confirmation text: what the mill will do before the line, in the program's units.
    std::string describe(Units units) const;
    // Does it, through the executor's checks; false when a fault stopped it (the fault says why).
    bool carryOut(MotionExecutor &executor) const;
};

} // namespace ruvize
