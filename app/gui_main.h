#pragma once

#include <string>

namespace ruvize {

// Starts the windowed program, with the program file given (none when empty), and returns its
// exit status when the last window closes or a termination signal ends it (128 + signal).
int runWindowedProgram(int argc, char **argv, const std::string &file);

} // namespace ruvize
