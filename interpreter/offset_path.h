#pragma once

#include "interpreter/tool_path.h"

namespace ruvize {

// The move that follows the one being compensated, as the look-ahead found it.
struct NextMove {
    enum class Kind { None, Straight, Arc };
    Kind kind = Kind::None;
    PathPoint end;
    // Arcs only: centre, radius, start angle (radians) and direction (2 clockwise, 3 counter).
    PathPoint centre;
    double radius = 0.0;
    double startAngle = 0.0;
    int direction = counterClockwise;
};

// What a compensated move starts from.
struct OffsetStart {
    CompensationSide side = CompensationSide::Left;
    double toolRadius = 0.0;   // half the current tool's diameter
    PathPoint programmedStart; // end of the previous programmed move
    PathPoint toolPosition;    // where the tool centre is
};

// The compensated end of a move, or the message of why it cannot be compensated.
struct OffsetEnd {
    PathPoint end;
    const char *error = nullptr;
};

inline constexpr const char *toolTooLargeMessage =
    "ERROR : Tool diameter too large to offset this circle";
inline constexpr const char *movementTooSmallMessage = "ERROR : Movement is too small to offset";

// Offsets a straight move to `end` and joins it to `next`. A corner arc the join needs is sent
// to `sink` before returning; the straight move itself is left to the caller, which knows
// whether it is a rapid or a feed move.
OffsetEnd offsetLine(const OffsetStart &start, const PathPoint &end, const NextMove &next,
                     ToolPathSink &sink);

// Offsets an arc around `centre` with `radius` ending at angle `endAngle` at `end`, joins it
// to `next` and sends the compensated arc and any corner arc to `sink`. The executor's arc
// ends on the mean of both radius vectors, so the caller finishes with a straight move onto
// the returned end.
OffsetEnd offsetArc(const OffsetStart &start, const PathPoint &end, const PathPoint &centre,
                    double radius, double endAngle, int direction, const NextMove &next,
                    ToolPathSink &sink);

// The offset radius of an arc: smaller when the tool is on the inside of the turn.
double offsetRadius(double radius, int direction, CompensationSide side, double toolRadius);

} // namespace ruvize
