// Any bytes as a DXF drawing: read in both units, whole and in small pieces in parallel, and
// imported into a program that is then saved, so the entities the reader makes also pass
// through the program file writer.
#include "cad/dxf_reader.h"
#include "document/dxf_import.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "fuzz/scratch_file.h"
#include "fuzz/silent_messages.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace ruvize;
    static fuzz::SilentMessages messages;
    static const std::filesystem::path history = fuzz::scratchDirectory() + "/history";
    static const bool made = std::filesystem::create_directories(history);
    (void)made;

    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const DxfImport millimetres = readDxf(text, DxfUnits::Millimetres);
    const std::string summary = describeDxfImport(millimetres);

    // Read in small pieces in parallel, the same bytes give the same drawing and the same words.
    const DxfImport pieces = readDxf(text, DxfUnits::Millimetres, 16);
    bool same = describeDxfImport(pieces) == summary &&
                pieces.entities.size() == millimetres.entities.size() &&
                pieces.declaredUnits == millimetres.declaredUnits;
    for (std::size_t i = 0; same && i < pieces.entities.size(); ++i)
        same = pieces.entities[i]->snapshot() == millimetres.entities[i]->snapshot();
    if (!same) {
        std::fprintf(stderr, "the drawing read in pieces differs from the one read whole\n");
        std::abort();
    }

    NcProgram program(messages, history);
    importDxf(program, text, DxfUnits::Inches);
    const std::string path = fuzz::scratchDirectory() + "/imported.ncm";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    // What a drawing added must be savable: an import that cannot be saved loses the work.
    const bool written = writeProgram(program, file);
    std::fclose(file);
    if (!written) {
        std::fprintf(stderr, "the imported program could not be saved\n");
        std::abort();
    }
    return 0;
}
