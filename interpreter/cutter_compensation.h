#pragma once

#include "interpreter/offset_path.h"

#include <cstddef>

namespace ruvize {

class Interpreter;

inline constexpr const char *noToolMessage = "ERROR : Not tool selected";
inline constexpr const char *xyPlaneOnlyMessage =
    "Cutter Compensation applies only in the XY plane";
inline constexpr const char *movementCodeMessage = "ERROR : Movement G CODE required";

// Reads the first block from `line` on (skipping blank and comment lines) as far as its move:
// the kind, end point and, for an arc, its centre, radius and start angle. The block starts
// at `from`, the programmed end of the move being compensated. Nothing is executed; a block
// that cannot be read sets the interpreter's error message and gives false.
bool peekNextMove(Interpreter &interpreter, std::size_t line, const PathPoint &from,
                  NextMove &next);

} // namespace ruvize
