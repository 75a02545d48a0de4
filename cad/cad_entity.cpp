/*
 * Packs an entity into a flat byte string and back, and makes empty entities from a kind code.
 * snapshot and restore do the byte work whatever the kind and reach the coordinates through the
 * virtual getCoordinates and setCoordinates, so a subclass only fixes their number and order.
 * makeEntity followed by restore rebuilds an entity when both use the same kind.
 */
#include "cad/cad_entity.h"

#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"

#include <cstring>

namespace ruvize {
namespace {

// Snapshot layout: the kind code (32-bit), the marked flag (16-bit), then the coordinates as
// 64-bit floats, all little-endian. A point's 3 coordinates fill 30 bytes, six fill 54.
constexpr std::size_t kSnapshotHead = 6;

// Lowest byte first: bits 0x0102 with a count of 2 appends 02, then 01.
void putBytes(std::string &out, std::uint64_t bits, int count)
{
    for (int i = 0; i < count; ++i)
        out += static_cast<char>((bits >> (8 * i)) & 0xff);
}

// The caller must make sure that at + count stays within the string.
std::uint64_t getBytes(const std::string &in, std::size_t at, int count)
{
    std::uint64_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return bits;
}

} // namespace

// Must agree with 6 + 8 x coordinateCount() of each class, because restore reads that far after
// checking only this size.
std::size_t snapshotSize(std::int16_t kind)
{
    switch (kind) {
    case kPointKind:
        return kSnapshotHead + 3 * sizeof(double);
    case kLineKind:
    case kArcKind:
        return kSnapshotHead + 6 * sizeof(double);
    default:
        return 0;
    }
}

std::string CadEntity::snapshot() const
{
    std::string bytes;
    bytes.reserve(snapshotSize(kind()));
    putBytes(bytes, static_cast<std::uint32_t>(static_cast<std::int32_t>(kind())), 4);
    putBytes(bytes, static_cast<std::uint16_t>(marked), 2);
    double values[kMaxCoordinates] = {};
    getCoordinates(values);
    for (int i = 0; i < coordinateCount(); ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        putBytes(bytes, bits, 8);
    }
    return bytes;
}

bool CadEntity::restore(const std::string &bytes)
{
    // Both checks come before the first assignment, so a refused snapshot leaves the entity
    // unchanged.
    if (bytes.size() != snapshotSize(kind()) ||
        static_cast<std::int32_t>(getBytes(bytes, 0, 4)) != kind())
        return false;
    marked = static_cast<std::int16_t>(getBytes(bytes, 4, 2));
    double values[kMaxCoordinates] = {};
    for (int i = 0; i < coordinateCount(); ++i) {
        std::uint64_t bits = getBytes(bytes, kSnapshotHead + 8 * i, 8);
        std::memcpy(&values[i], &bits, sizeof bits);
    }
    setCoordinates(values);
    return true;
}

std::unique_ptr<CadEntity> makeEntity(std::int16_t kind)
{
    switch (kind) {
    case kPointKind:
        return std::make_unique<CadPoint>();
    case kLineKind:
        return std::make_unique<CadLine>();
    case kArcKind:
        return std::make_unique<CadArc>();
    default:
        return nullptr;
    }
}

} // namespace ruvize
