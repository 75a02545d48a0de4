#pragma once

#include "interpreter/tool_path.h"

#include <cstdint>
#include <optional>

namespace ruvize {

// A pocket-clearing cycle: G54 rectangle, G55 circle, G56 triangle. Millimetres throughout.
struct Pocket {
    int code = 54;
    PathPoint start; // S, at the initial level
    double x = 0.0;  // opposite corner (G54), centre (G55), second vertex (G56)
    double y = 0.0;
    double i = 0.0; // G56: third vertex relative to S
    double j = 0.0;
    double depth = 0.0;                 // Z, final depth
    double firstDepth = 0.0;            // K, the initial level unless given
    double depthPerPass = 0.0;          // D; 0 cuts one level only
    double plungeFeed = 0.0;            // P
    double cuttingFeed = 0.0;           // the feed in force
    std::optional<double> toolDiameter; // none when no tool is current
    CompensationSide compensation = CompensationSide::None;
};

struct PocketEnd {
    PathPoint position; // the programmed position afterwards
    const char *error = nullptr;
};

inline constexpr const char *pocketToolMessage =
    "ERROR : Pocket cycle needs a tool diameter above 0";
inline constexpr const char *pocketLoopsMessage =
    "ERROR : Pocket needs too many loops for this tool";
inline constexpr const char *pocketLevelsMessage = "ERROR : Pocket needs too many depth levels";
// Depth levels per pocket beyond which it is refused (a step that small is a typing error).
inline constexpr const char *pocketCentreMessage =
    "ERROR : Circular pocket start point must not be its centre";

// About how many loops the pocket cuts, all levels together, for the run's block budget (1 for
// a pocket that cutPocket refuses).
std::uint64_t pocketPasses(const Pocket &pocket);

// Sends all levels of the pocket to `sink`. A refused pocket sends nothing.
PocketEnd cutPocket(const Pocket &pocket, ToolPathSink &sink);

} // namespace ruvize
