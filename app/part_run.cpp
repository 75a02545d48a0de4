/*
 * Reads a program file, as plain G-code or as a program document, and runs it in simulation while
 * a stock model follows the motion. runPart picks the reader and settles the header and units;
 * runInto checks the stock box and cell size, builds the stock and attaches it to the session as a
 * motion sink. A refusal at either stage leaves its reason in the result and the stock pointer
 * null.
 */
#include "app/part_run.h"

#include "app/command_line_run.h"
#include "app/program_check.h"
#include "document/nc_program.h"
#include "interpreter/document_program.h"
#include "interpreter/run_session.h"
#include "interpreter/text_program.h"
#include "stock/machine_timing.h"
#include "stock/program_stock.h"

#include <charconv>
#include <cmath>
#include <filesystem>

namespace ruvize {
namespace {

// The units of plain G-code lines as a program file decides them: the first line naming G70
// (inches) or G71.
Units unitsOfLines(const TextProgram &program)
{
    for (std::size_t i = 0; i < program.lineCount(); ++i) {
        const std::string_view line = program.line(i);
        if (line.find("G70") != std::string_view::npos)
            return Units::Inches;
        if (line.find("G71") != std::string_view::npos)
            return Units::Millimetres;
    }
    return Units::Millimetres;
}

void runInto(PartRun &part, const ProgramAccess &program, const ProgramHeader &header, Units units,
             std::optional<double> resolution, const Settings &settings)
{
    part.inches = units == Units::Inches;
    const StockBounds box = stockBoundsOf(header);
    const double cell = resolution ? *resolution : defaultCutResolution(units);
    part.refusal = HeightMap::refusal(box, cell);
    if (!part.refusal.empty())
        return;
    part.stock =
        std::make_unique<StockSimulation>(box, cell, program, machineTimingFromSettings(settings),
                                          WorkerPool::helpersForThisMachine());
    StockSimulation &stock = *part.stock;
    part.outcome = runInSimulation(program, settings, [&stock](RunSession &session) {
        // The line source reads the session's controller, so it can only be set here, once the
        // session exists. It adds one to the line index: 4 is passed on as 5.
        stock.setLineSource([&session] { return session.controller().lastBlockLine() + 1; });
        RunWatchers watchers;
        watchers.sinks.push_back(&stock);
        return watchers;
    });
    // The session ended with runInSimulation, so the callback that refers to it is taken out
    // before the stock is used again.
    stock.setLineSource({});
    stock.flush();
}

} // namespace

PartRun runPart(const std::string &path, bool gcode, std::optional<double> resolution,
                const Settings &settings)
{
    PartRun part;
    if (gcode) {
        TextProgram program;
        if (!program.read(path)) {
            part.refusal = "The file '" + path + "' could not be opened.";
            return part;
        }
        // Plain lines bring no header, so the stock box comes from a default one.
        runInto(part, program, ProgramHeader{}, unitsOfLines(program), resolution, settings);
        return part;
    }
    RecordedMessages reader;
    NcProgram document(reader);
    if (!document.openProgramFile(path, std::filesystem::path(path).filename().string())) {
        part.refusal = reader.joined();
        return part;
    }
    const DocumentProgram program(document);
    runInto(part, program, document.header(), document.units(), resolution, settings);
    return part;
}

VerbOption resolutionOption(std::optional<double> &resolution)
{
    return valueOption("--resolution", [&resolution](const std::string &text) {
        double value = 0.0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number: "0.5" passes, while "0.5mm" stops short of the end and
        // is refused. Writing the test as !(value > 0.0) also refuses NaN, and the finite test
        // refuses "inf".
        if (error != std::errc{} || end != text.data() + text.size() || !(value > 0.0) ||
            !std::isfinite(value))
            return false;
        resolution = value;
        return true;
    });
}

} // namespace ruvize
