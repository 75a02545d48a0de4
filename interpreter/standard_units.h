#pragma once

namespace ruvize {

class Interpreter;

// Installs the code units of the dialect that live outside the block interpreter (cutter
// compensation, canned cycles, subprograms) into an interpreter.
void installStandardUnits(Interpreter &interpreter);

} // namespace ruvize
