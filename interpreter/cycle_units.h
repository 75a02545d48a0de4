#pragma once

#include "interpreter/code_unit.h"

#include <memory>

namespace ruvize {

class Interpreter;

// The drilling cycles G73, G76, G81 to G86 and G89, with modal repetition.
std::unique_ptr<CodeUnit> makeDrillingCycles();
// The pocket cycles G54 (rectangle), G55 (circle) and G56 (triangle).
std::unique_ptr<CodeUnit> makePocketCycles();
// Subprogram definitions (G57 ... G58) and calls (G59).
std::unique_ptr<CodeUnit> makeSubprograms();
// Cutter radius compensation under G41 and G42.
std::unique_ptr<CompensationUnit> makeCutterCompensation();

// Gives the interpreter all of the above.
void installCyclesAndCompensation(Interpreter &interpreter);

} // namespace ruvize
