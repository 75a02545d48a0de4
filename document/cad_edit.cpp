/*
 * Moves one end of a line or resets an arc's angles in place, undoably.
 */
#include "document/cad_edit.h"

#include "document/nc_program.h"

namespace ruvize {

void setLineEnd(NcProgram &program, CadLine &line, int which, double x, double y, double z)
{
    // Must precede the assignments: recorded after them, Undo would bring back the new values.
    program.recordEntityChange(line);
    if (which == 1) {
        line.x1 = x;
        line.y1 = y;
        line.z1 = z;
    } else {
        line.x2 = x;
        line.y2 = y;
        line.z2 = z;
    }
}

void setArcAngles(NcProgram &program, CadArc &arc, double startAngle, double endAngle)
{
    program.recordEntityChange(arc);
    arc.startAngle = startAngle;
    arc.endAngle = endAngle;
}

} // namespace ruvize
