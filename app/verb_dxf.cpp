// `ruvize dxf [--inches] DRAWING.dxf -o PROGRAM.ncm`: imports a drawing into a new program as
// File > Import > DXF does and saves the program as File > Save does.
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

constexpr const char *kUsage = "Usage: ruvize dxf [--inches] DRAWING.dxf -o PROGRAM.ncm\n";

struct DxfArguments {
    std::string drawing;
    std::string program;
    DxfUnits units = DxfUnits::Millimetres;
};

std::optional<DxfArguments> parseArguments(const std::vector<std::string> &arguments)
{
    DxfArguments parsed;
    bool haveDrawing = false;
    bool haveProgram = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--inches") {
            parsed.units = DxfUnits::Inches;
        } else if (argument == "-o") {
            if (haveProgram || i + 1 == arguments.size())
                return std::nullopt;
            parsed.program = arguments[++i];
            haveProgram = true;
        } else if (!haveDrawing && !(argument.size() > 1 && argument[0] == '-')) {
            parsed.drawing = argument;
            haveDrawing = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveDrawing || !haveProgram || parsed.program.empty())
        return std::nullopt;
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
    if (!parsed) {
        std::cerr << kUsage;
        return 2;
    }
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

const VerbRegistration registration{
    {"dxf", "[--inches] DRAWING.dxf -o PROGRAM.ncm",
     "import a DXF drawing's lines and arcs into a new program file", runDxf}};

} // namespace
} // namespace ruvize
