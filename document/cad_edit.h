#pragma once

#include "cad/cad_arc.h"
#include "cad/cad_line.h"

namespace ruvize {

class NcProgram;

// Changes of an entity in place that Undo can take back: each records the entity's present
// state in the program's edit history first, then overwrites the values.

// which: 1 the start point, anything else the end point.
void setLineEnd(NcProgram &program, CadLine &line, int which, double x, double y, double z);
void setArcAngles(NcProgram &program, CadArc &arc, double startAngle, double endAngle);

} // namespace ruvize
