#pragma once

#include <string>

namespace ruvize {

// "lasttool.par" in the working directory: the tool in the spindle, kept across restarts, or
// -1 while a change is in progress (so a change that never finished is not trusted).
inline constexpr const char *kLastToolFile = "lasttool.par";

// The number the file holds; fallback when it cannot be opened or holds no number.
[[nodiscard]] int readLastTool(const std::string &path, int fallback);
// Replaces the file as a whole ("%d\n"), so a crash leaves the old number or the new one,
// never an empty file. False when it could not be written (the change goes on regardless).
[[nodiscard]] bool writeLastTool(const std::string &path, int tool);

} // namespace ruvize
