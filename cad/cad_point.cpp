/*
 * Stores, picks and writes a single position; picking ignores z and reports end 0, as a point has
 * no ends.
 */
#include "cad/cad_point.h"

#include "cad/cad_record.h"

#include <cmath>

namespace ruvize {

bool CadPoint::write(FileSink &out) const
{
    const double values[] = {x, y, z};
    return writeEntityRecord(out, 'P', values, 3);
}

EntityPick CadPoint::pickDistance(double px, double py, double, double tolerance) const
{
    // The limit itself still counts: with a tolerance of 0.5, a distance of exactly 2 is a hit.
    double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
    if (4.0 * tolerance >= d)
        return {d, 0};
    return {};
}

Point3 CadPoint::endPoint(int) const
{
    return {x, y, z};
}

void CadPoint::getCoordinates(double *values) const
{
    values[0] = x;
    values[1] = y;
    values[2] = z;
}

void CadPoint::setCoordinates(const double *values)
{
    x = values[0];
    y = values[1];
    z = values[2];
}

} // namespace ruvize
