#pragma once

#include "cad/cad_entity.h"

namespace ruvize {

// Runs counter-clockwise from startAngle to endAngle (kept at or above startAngle); a full
// circle has start 0 and end 2 pi.
class CadArc final : public CadEntity {
public:
    CadArc() = default;
    CadArc(Point3 centre, double arcRadius, double fromAngle, double toAngle)
        : cx(centre.x), cy(centre.y), cz(centre.z), radius(arcRadius), startAngle(fromAngle),
          endAngle(toAngle)
    {
    }

    std::int16_t kind() const override { return kArcKind; }
    bool write(FileSink &out) const override;
    EntityPick pickDistance(double px, double py, double pz, double tolerance) const override;
    Point3 endPoint(int which) const override;

    double cx = 0.0;
    double cy = 0.0;
    double cz = 0.0;
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;

protected:
    int coordinateCount() const override { return 6; }
    void getCoordinates(double *values) const override;
    void setCoordinates(const double *values) override;
};

} // namespace ruvize
