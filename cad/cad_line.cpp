/*
 * Stores, picks and writes a straight segment. Picking works in the XY plane only: the pick is
 * dropped perpendicularly onto the line, then tested for distance and for lying between the ends.
 * The order start x, y, z, end x, y, z is shared by the record and the snapshot.
 */
#include "cad/cad_line.h"

#include "cad/cad_record.h"

#include <cmath>

namespace ruvize {

bool CadLine::write(FileSink &out) const
{
    const double values[] = {x1, y1, z1, x2, y2, z2};
    return writeEntityRecord(out, 'L', values, 6);
}

EntityPick CadLine::pickDistance(double px, double py, double, double tolerance) const
{
    double dx = x2 - x1;
    double dy = y2 - y1;
    double squaredLength = dx * dx + dy * dy;
    double d = 0.0;
    if (squaredLength > 1e-05) {
        // Signed offset from the line over its length. For (0,0)-(10,0) and a pick at (4,3), m is
        // 0.3, the foot (4,0) and d 3.
        double m = ((y1 - y2) * (px - x1) + (x2 - x1) * (py - y1)) / squaredLength;
        double footX = px + (y2 - y1) * m;
        double footY = py + (x1 - x2) * m;
        d = std::fabs(px * dy - py * dx - x1 * dy + y1 * dx) / std::sqrt(squaredLength);
        if (4.0 * tolerance < d)
            return {};
        // Dividing by the larger component avoids a zero divisor on vertical or horizontal lines.
        // A foot beyond either end is a miss, however near that end the pick lies.
        double t = std::fabs(dx) >= std::fabs(dy) ? (footX - x1) / dx : (footY - y1) / dy;
        if (t < 0.0 || t > 1.0)
            return {};
    } else {
        // A degenerate line is picked at its start point.
        d = std::sqrt((px - x1) * (px - x1) + (py - y1) * (py - y1));
        if (4.0 * tolerance < d)
            return {};
    }
    double toStart = (px - x1) * (px - x1) + (py - y1) * (py - y1);
    double toEnd = (px - x2) * (px - x2) + (py - y2) * (py - y2);
    return {d, toEnd >= toStart ? 1 : 2};
}

Point3 CadLine::endPoint(int which) const
{
    if (which == 1)
        return {x1, y1, z1};
    return {x2, y2, z2};
}

void CadLine::getCoordinates(double *values) const
{
    values[0] = x1;
    values[1] = y1;
    values[2] = z1;
    values[3] = x2;
    values[4] = y2;
    values[5] = z2;
}

void CadLine::setCoordinates(const double *values)
{
    x1 = values[0];
    y1 = values[1];
    z1 = values[2];
    x2 = values[3];
    y2 = values[4];
    z2 = values[5];
}

} // namespace ruvize
