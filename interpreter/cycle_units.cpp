/*
 * Creates the cycle, subprogram and compensation units and passes each to the interpreter;
 * compensation goes through its own setter.
 */
#include "interpreter/cycle_units.h"

#include "interpreter/interpreter.h"

namespace ruvize {

void installCyclesAndCompensation(Interpreter &interpreter)
{
    interpreter.addCodeUnit(makeDrillingCycles());
    interpreter.addCodeUnit(makePocketCycles());
    interpreter.addCodeUnit(makeSubprograms());
    interpreter.setCompensationUnit(makeCutterCompensation());
}

} // namespace ruvize
