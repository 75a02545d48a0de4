/*
 * Error texts for a missing tool, a plane other than XY and a missing movement code.
 */
#pragma once

namespace ruvize {

inline constexpr const char *noToolMessage = "ERROR : Not tool selected";
inline constexpr const char *xyPlaneOnlyMessage =
    "Cutter Compensation applies only in the XY plane";
inline constexpr const char *movementCodeMessage = "ERROR : Movement G CODE required";

} // namespace ruvize
