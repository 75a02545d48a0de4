#pragma once

#include "interpreter/motion_sink.h"
#include "nc/vocabulary.h"

#include <cstdint>

namespace ruvize {

enum class RunMode {
    Simulate = 0,
    SimulateFromLine = 1,
    SingleStep = 2,
    SingleStepFromLine = 3,
    Machine = 4,
    MachineOnly = 5,
    MachineOnlyFromLine = 6,
};

// The interpreter's modal values that last from block to block within a run. The interpreter
// is their only owner: it sends the executor what each block commands (a move with its feed,
// a tool change with the tool selected), and never reads them back.
struct ModalState {
    Units units = Units::Millimetres;
    DistanceMode distanceMode = DistanceMode::Absolute;
    bool runEnded = false;        // the run ended with its own message
    std::int16_t motionCode = -1; // the G code a block without its own repeats; -1 none
    double unitsFactor = 1.0;     // 25.4 under inches
    double cycleP = 0.0;          // the last drilling cycle's P, R, Q and Z
    double cycleR = 0.0;
    double cycleQ = 0.0;
    double cycleZ = 0.0;
    const char *errorMessage = nullptr; // the failed or final block's message; null: none

    Plane plane = Plane::XY;
    CompensationSide compensation = CompensationSide::None;
    // The first compensated move since compensation was switched on (or changed side) has been
    // made: it is the entry move, which brings the tool onto the offset path.
    bool compensationEntered = false;
    FeedMode feedMode = FeedMode::PerMinute;
    double feed = 0.0; // F in millimetres (per minute or per revolution)
    int spindleSpeed = 0;
    int spindleDirection = 0; // the last M03, M04 or M05: +1, -1, 0
    bool coolantOn = false;   // the last M08 or M09
    // Where the program has the tool: the end of the last block's move as programmed (the
    // offset path of cutter compensation leaves the real tool elsewhere).
    Point3 programmedPosition;
    Point3 origin; // the last G50 point
    ToolSelection nextTool;

    // What every run starts with. The plane and the programmed position carry over from the
    // last run, as they always have.
    void resetForRun()
    {
        runEnded = false;
        units = Units::Millimetres;
        distanceMode = DistanceMode::Absolute;
        errorMessage = nullptr;
        motionCode = -1;
        compensation = CompensationSide::None;
        compensationEntered = false;
        feedMode = FeedMode::PerMinute;
        feed = 0.0;
        spindleSpeed = 0;
        spindleDirection = 0;
        coolantOn = false;
        origin = {};
        nextTool = {};
    }

    // A change of side (or switching compensation on) makes the next compensated move the
    // entry move.
    void setCompensation(CompensationSide side)
    {
        if (side != compensation)
            compensationEntered = false;
        compensation = side;
    }

    // The feed of a feed move: per minute, or S x F per revolution.
    double effectiveFeed() const
    {
        return feedMode == FeedMode::PerRevolution ? spindleSpeed * feed : feed;
    }
};

} // namespace ruvize
