/*
 * Declares the line entity of the drawing, held as two end points with public coordinates that
 * callers and the record reader fill directly. The base class uses the protected overrides to
 * snapshot and restore it.
 */
#pragma once

#include "cad/cad_entity.h"

namespace ruvize {

class CadLine final : public CadEntity {
public:
    CadLine() = default;
    CadLine(Point3 start, Point3 end)
        : x1(start.x), y1(start.y), z1(start.z), x2(end.x), y2(end.y), z2(end.z)
    {
    }

    std::int16_t kind() const override { return kLineKind; }
    bool write(FileSink &out) const override;
    EntityPick pickDistance(double px, double py, double pz, double tolerance) const override;
    Point3 endPoint(int which) const override;

    // start x, y, z, then end x, y, z
    double x1 = 0.0;
    double y1 = 0.0;
    double z1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double z2 = 0.0;

protected:
    // Must match the number of values that getCoordinates writes and setCoordinates reads.
    int coordinateCount() const override { return 6; }
    void getCoordinates(double *values) const override;
    void setCoordinates(const double *values) override;
};

} // namespace ruvize
