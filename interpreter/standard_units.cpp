#include "interpreter/standard_units.h"

#include "interpreter/cycle_units.h"
#include "interpreter/interpreter.h"

namespace ruvize {

// Each unit adds one line here as it is built.
void installStandardUnits(Interpreter &interpreter)
{
    installCyclesAndCompensation(interpreter);
}

} // namespace ruvize
