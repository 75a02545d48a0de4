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
    bool rapid = false;        // the straight parts go as rapid moves
};

// The compensated end of a move, or the message of why it cannot be compensated.
struct OffsetEnd {
    PathPoint end;
    const char *error = nullptr;
};

inline constexpr const char *toolTooLargeMessage =
    "ERROR : Tool diameter too large to offset this circle";
inline constexpr const char *movementTooSmallMessage = "ERROR : Movement is too small to offset";
inline constexpr const char *tooLargeForTheContourMessage =
    "ERROR : Tool diameter too large for this contour";

// Offsets a straight move to `end` and joins it to `next`: sends the straight move and any
// corner arc after it to `sink`, and gives the end where the tool then is. Every move and arc
// starts where the previous one ended.
OffsetEnd offsetLine(const OffsetStart &start, const PathPoint &end, const NextMove &next,
                     ToolPathSink &sink);

// Offsets an arc around `centre` with `radius` ending at angle `endAngle` at `end`, joins it
// to `next` and sends the compensated arc and any corner arc to `sink`, ending exactly on the
// returned end.
OffsetEnd offsetArc(const OffsetStart &start, const PathPoint &end, const PathPoint &centre,
                    double radius, double endAngle, int direction, const NextMove &next,
                    ToolPathSink &sink);

// Where the tool starts the offset of `move`, which starts at `from`: square to its start, or
// on the offset circle of an arc (an inside arc smaller than the tool has none).
OffsetEnd offsetStartOf(const NextMove &move, const PathPoint &from, CompensationSide side,
                        double toolRadius);

// The offset radius of an arc: smaller when the tool is on the inside of the turn.
double offsetRadius(double radius, int direction, CompensationSide side, double toolRadius);

} // namespace ruvize
