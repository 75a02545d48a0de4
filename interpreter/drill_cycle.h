#pragma once

#include "interpreter/tool_path.h"

namespace ruvize {

// One hole of a drilling cycle (G73, G76, G81 to G86, G89), all in millimetres.
struct DrillHole {
    int code = 81;
    double x = 0.0;
    double y = 0.0;
    double bottom = 0.0;       // Z
    double retract = 0.0;      // R
    double shift = 0.0;        // Q: peck depth of G73 and G83, shift of G76
    double dwellSeconds = 0.0; // P of G82 and G89
    double initialLevel = 0.0; // Z of the programmed position before the cycle
    double clearance = 2.0;    // peck clearance (dialect::peckClearance)
};

struct CycleEnd {
    PathPoint position; // the programmed position afterwards
    const char *error = nullptr;
};

inline constexpr const char *qTooSmallMessage = "ERROR : Q code word is too small";
inline constexpr const char *tooManyPecksMessage = "ERROR : Too many pecks for this hole";

bool isDrillingCycle(int code);

// Sends the moves of one hole to `sink`.
CycleEnd drillHole(const DrillHole &hole, ToolPathSink &sink);

} // namespace ruvize
