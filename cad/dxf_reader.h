#pragma once

#include "cad/cad_entity.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

enum class DxfUnits { Millimetres, Inches };

// What one DXF drawing gave: the lines and arcs of its ENTITIES section in file order, the
// entity kinds it passed over, and whether it was read to its end.
struct DxfImport {
    std::vector<std::unique_ptr<CadEntity>> entities;
    int lines = 0;
    int arcs = 0;
    DxfUnits units = DxfUnits::Millimetres; // what the drawing was read as
    // The drawing's own statement of its units ($INSUNITS in its header): 0 none, 1 inches,
    // 2 feet, 4 millimetres, 5 centimetres, 6 metres, other codes for other units.
    long long declaredUnits = 0;
    std::map<std::string, int> skipped; // entity kind -> how many were passed over
    // False when reading stopped before 0/EOF; what was complete by then is kept.
    bool complete = true;
    int stopLine = 0; // 1-based line of the file at which reading stopped
    std::string stopReason;
};

// Reads the group-code/value text form of a DXF drawing. LINE, ARC, CIRCLE, LWPOLYLINE and
// POLYLINE (with VERTEX and SEQEND) entities become lines and arcs in millimetres; every other
// well-formed group is read and passed over. Reading stops at the first malformed group.
DxfImport readDxf(std::string_view text, DxfUnits units);

// A large drawing is read in pieces of about this many bytes, in parallel, each starting at an
// entity; the result is the one a single reader gives, whatever the pieces.
constexpr std::size_t kDxfPieceBytes = std::size_t{1} << 19;
DxfImport readDxf(std::string_view text, DxfUnits units, std::size_t pieceBytes);

// One line for the prompt: what was added, units the drawing gives that differ from those it
// was read as, where and why reading stopped, what was skipped.
std::string describeDxfImport(const DxfImport &result);

} // namespace ruvize
