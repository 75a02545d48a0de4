// `ruvize stock [--gcode] FILE [--resolution MM] [--stl PART.stl]`: runs a program in
// simulation into its cut part and prints the warnings of the cut, FILE:LINE: warning: ...,
// then the removed volume, the path lengths and the job time.
#include "app/part_run.h"
#include "app/program_check.h"
#include "app/verb_options.h"
#include "app/verbs.h"
#include "platform/replacement_file.h"
#include "settings/settings.h"
#include "stock/part_mesh.h"
#include "stock/part_summary.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace ruvize {
namespace {

constexpr std::string_view kName = "stock";
constexpr std::string_view kUsage =
    "[--gcode] [--max-blocks N] FILE [--resolution MM] [--stl PART.stl]";

bool writeStl(const HeightMap &map, const std::string &path)
{
    ReplacementFile file(path);
    return file.file() && writePartStl(map, file.file()) && file.commit();
}

// The warnings in program order; the run's own ending when it did not reach M02 or M30.
int printWarnings(const std::string &file, const PartRun &part)
{
    const std::vector<CutWarning> warnings = part.stock->warnings().inProgramOrder();
    for (const CutWarning &warning : warnings)
        std::cout << file << ':' << warning.line
                  << ": warning: " << CutWarnings::text(warning, part.inches) << '\n';
    if (const std::size_t more = part.stock->warnings().notListed())
        std::cout << file << ": warning: " << more << " more warnings not listed\n";
    if (!part.outcome.programEnd)
        std::cout << file << ':' << part.endLine()
                  << ": warning: the run ended before the program's end, the part is not "
                     "finished: "
                  << part.outcome.message << '\n';
    return part.stock->warnings().empty() && part.outcome.programEnd ? 0 : 1;
}

int runStockVerb(const std::vector<std::string> &arguments)
{
    Settings settings;
    bool gcode = false;
    std::optional<double> resolution;
    std::string stlPath; // empty: no STL file
    const auto files =
        parseVerbArguments(arguments, {{flagOption("--gcode", gcode), blockBudgetOption(settings),
                                        resolutionOption(resolution), pathOption("--stl", stlPath)},
                                       1,
                                       1});
    if (!files)
        return usageError(kName, kUsage);
    const std::string &file = files->front();
    const PartRun part = runPart(file, gcode, resolution, settings);
    if (!part.stock) {
        std::cout << file << ":0: " << part.refusal << '\n';
        return 2;
    }
    const int status = printWarnings(file, part);
    for (const std::string &line : partSummary(*part.stock, part.inches))
        std::cout << file << ": " << line << '\n';
    std::cout.flush();
    if (!stlPath.empty() && !writeStl(part.stock->map(), stlPath)) {
        std::cerr << "ruvize stock: the part could not be written to \"" << stlPath << "\"\n";
        return 2;
    }
    return status;
}

} // namespace

Verb stockVerb()
{
    return {kName, kUsage,
            "simulate the cut part: warnings of the cut, removed volume, path lengths, job time",
            runStockVerb};
}

} // namespace ruvize
