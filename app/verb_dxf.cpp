// `ruvize dxf [--inches] DRAWING.dxf -o PROGRAM.ncm`: imports a drawing into a new program as
// File > Import > DXF does and saves the program as File > Save does.
#include "app/verb_options.h"
#include "app/verbs.h"
#include "document/dxf_import.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "platform/console_platform.h"
#include "platform/replacement_file.h"

#include <iostream>
#include <optional>
#include <stdexcept>

namespace ruvize {
namespace {

constexpr std::string_view kName = "dxf";
constexpr std::string_view kUsage = "[--inches] DRAWING.dxf -o PROGRAM.ncm";

struct DxfArguments {
    std::string drawing;
    std::string program;
    DxfUnits units = DxfUnits::Millimetres;
};

std::optional<DxfArguments> parseArguments(const std::vector<std::string> &arguments)
{
    DxfArguments parsed;
    bool inches = false;
    const auto drawings = parseVerbArguments(
        arguments,
        {{flagOption("--inches", inches), requiredOption(pathOption("-o", parsed.program))}, 1, 1});
    if (!drawings)
        return std::nullopt;
    parsed.drawing = drawings->front();
    parsed.units = inches ? DxfUnits::Inches : DxfUnits::Millimetres;
    return parsed;
}

bool saveTo(NcProgram &program, const std::string &path)
{
    const std::string failed = "The RU Vize program '" + path + "' could not be correctly saved.";
    ReplacementFile target(path);
    if (!target.file()) {
        std::cerr << failed << '\n';
        return false;
    }
    if (!writeProgram(program, target.file()) || !target.commit()) {
        std::cerr << failed << '\n'; // the previous file, if any, is left as it was
        return false;
    }
    return true;
}

int runDxf(const std::vector<std::string> &arguments)
{
    const std::optional<DxfArguments> parsed = parseArguments(arguments);
    if (!parsed)
        return usageError(kName, kUsage);
    const std::optional<std::string> text = readDxfFile(parsed->drawing);
    if (!text) {
        std::cerr << "The DXF file '" << parsed->drawing << "' could not be opened\n";
        return 2;
    }
    ConsoleMessageBoxes messages(std::cerr);
    try {
        NcProgram program(messages);
        const DxfImport result = importDxf(program, *text, parsed->units);
        std::cerr << describeDxfImport(result) << '\n';
        if (!saveTo(program, parsed->program))
            return 2;
        return result.complete ? 0 : 1;
    } catch (const std::exception &error) {
        // The edit history could not be made (no writable temporary directory).
        std::cerr << error.what() << '\n';
        return 2;
    }
}

} // namespace

Verb dxfVerb()
{
    return {kName, kUsage, "import a DXF drawing's lines and arcs into a new program file", runDxf};
}

} // namespace ruvize
