#pragma once

#include "nc/vocabulary.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ruvize {

class FileSink;

// Kind codes of the entities; they double as bits of the document's pick mask, in which
// kPickFreePosition means that a free position is accepted.
inline constexpr std::int16_t kLineKind = 1;
inline constexpr std::int16_t kArcKind = 2;
inline constexpr std::int16_t kPickFreePosition = 4;
inline constexpr std::int16_t kPointKind = 8;

// A hit of pickDistance: the distance from the pick position and which end lies nearer
// (1 start, 2 end, 0 for a point).
struct EntityPick {
    double distance = -1.0;
    int end = 0;
    bool hit() const { return distance >= 0.0; }
};

// One element of the program's drawing. Coordinates are millimetres, angles radians.
class CadEntity {
public:
    virtual ~CadEntity() = default;

    virtual std::int16_t kind() const = 0;
    // Appends the entity's record of the program file; false on a write error.
    [[nodiscard]] virtual bool write(FileSink &out) const = 0;
    // A miss (distance -1) when the pick lies farther than 4 x tolerance from the entity.
    virtual EntityPick pickDistance(double x, double y, double z, double tolerance) const = 0;
    // Characteristic point 1, 2 or 3.
    virtual Point3 endPoint(int which) const = 0;

    // The entity's state as bytes of a fixed size per kind (snapshotSize); restore takes
    // back what snapshot gave and returns false for bytes of the wrong size.
    std::string snapshot() const;
    [[nodiscard]] bool restore(const std::string &bytes);

    std::int16_t marked = 0; // non-zero: drawn in the "marked" colour

protected:
    // The coordinates in snapshot order (at most kMaxCoordinates).
    static constexpr int kMaxCoordinates = 6;
    virtual int coordinateCount() const = 0;
    virtual void getCoordinates(double *values) const = 0;
    virtual void setCoordinates(const double *values) = 0;
};

// Bytes in the snapshot of an entity of a kind: 30 for a point, 54 for a line or an arc,
// 0 for any other code.
std::size_t snapshotSize(std::int16_t kind);

// A fresh entity of a kind (all coordinates 0), or none for an unknown code.
std::unique_ptr<CadEntity> makeEntity(std::int16_t kind);

} // namespace ruvize
