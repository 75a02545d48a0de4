#pragma once

namespace ruvize {

// Starts the windowed program and returns its exit status when the last window closes.
int runWindowedProgram(int argc, char **argv);

} // namespace ruvize
