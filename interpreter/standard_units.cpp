#include "interpreter/standard_units.h"

#include "interpreter/interpreter.h"

namespace ruvize {

// Each unit adds one line here as it is built.
void installStandardUnits(Interpreter &) {}

} // namespace ruvize
