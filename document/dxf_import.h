#pragma once

#include "cad/dxf_reader.h"

#include <optional>
#include <string>

namespace ruvize {

class NcProgram;

// Reads the DXF drawing at path and adds its lines and arcs to the program through addEntity,
// so Undo takes each back, and marks the program changed. The result's counts say what was
// added (its entity list is left empty). None, with nothing added, when the file cannot be
// read.
std::optional<DxfImport> importDxfFile(NcProgram &program, const std::string &path, DxfUnits units);

} // namespace ruvize
