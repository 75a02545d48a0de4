#pragma once

#include "cad/dxf_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace ruvize {

class NcProgram;

// The whole content of a file; none when it cannot be opened or read.
std::optional<std::string> readDxfFile(const std::string &path);

// Adds the lines and arcs of a DXF drawing to the program through addEntity, so Undo takes
// each back, and marks the program changed. The result's counts say what was added (its
// entity list is left empty).
DxfImport importDxf(NcProgram &program, std::string_view text, DxfUnits units);

} // namespace ruvize
