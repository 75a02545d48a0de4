/*
 * Declares the point entity, a bare position whose three coordinates go through the base class's
 * snapshot and the record writer in the order x, y, z.
 */
#pragma once

#include "cad/cad_entity.h"

namespace ruvize {

class CadPoint final : public CadEntity {
public:
    CadPoint() = default;
    CadPoint(double atX, double atY, double atZ) : x(atX), y(atY), z(atZ) {}

    std::int16_t kind() const override { return kPointKind; }
    bool write(FileSink &out) const override;
    EntityPick pickDistance(double px, double py, double pz, double tolerance) const override;
    // Gives the position itself for any number asked.
    Point3 endPoint(int which) const override;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

protected:
    int coordinateCount() const override { return 3; }
    void getCoordinates(double *values) const override;
    void setCoordinates(const double *values) override;
};

} // namespace ruvize
