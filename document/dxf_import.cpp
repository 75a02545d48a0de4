/*
 * Reads a file's bytes whole and, separately, parses DXF text and hands the entities to the
 * program as one undoable action.
 */
#include "document/dxf_import.h"

#include "document/nc_program.h"
#include "document/undo_step.h"

#include <cstdio>
#include <memory>

namespace ruvize {
std::optional<std::string> readDxfFile(const std::string &path)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                          std::fclose);
    if (!file)
        return std::nullopt;
    std::string bytes;
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.append(chunk, got);
    // fread returns 0 both at the end and on an error; without this check a cut-off read would
    // pass as the whole file.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

DxfImport importDxf(NcProgram &program, std::string_view text, DxfUnits units)
{
    DxfImport result = readDxf(text, units);
    // One Undo takes the whole drawing back; a large one is shown by one repaint at the end.
    UndoStep step(program);
    // A drawing whose reading stopped early still adds what was complete.
    for (std::unique_ptr<CadEntity> &entity : result.entities)
        program.addEntity(std::move(entity));
    result.entities.clear();
    program.markChanged();
    return result;
}

} // namespace ruvize
