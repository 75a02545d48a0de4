// `ruvize moves [--gcode] FILE`: runs a program in simulation and writes its toolpath, one
// line per executor operation, then "end LINE MESSAGE".
#include "app/program_check.h"
#include "app/verb_options.h"
#include "app/verbs.h"
#include "interpreter/move_listing.h"
#include "settings/settings.h"

#include <iostream>

namespace ruvize {
namespace {

constexpr std::string_view kName = "moves";
constexpr std::string_view kUsage = "[--gcode] [--max-blocks N] FILE";

int runMoves(const std::vector<std::string> &arguments)
{
    Settings settings;
    bool gcode = false;
    const auto files = parseVerbArguments(
        arguments, {{flagOption("--gcode", gcode), blockBudgetOption(settings)}, 1, 1});
    if (!files)
        return usageError(kName, kUsage);
    const std::string &file = files->front();
    MoveListing listing(&std::cout);
    const CheckedProgram checked = checkProgramFile(file, gcode, settings, &listing);
    if (!checked.readable) {
        std::cerr << file << ": " << checked.refusal << '\n';
        return 2;
    }
    std::cout << "end " << checked.endLine() << ' ' << checked.outcome.message << '\n';
    return checked.status();
}

} // namespace

Verb movesVerb()
{
    return {kName, kUsage,
            "run a program in simulation and list its moves (setpos, rapid, feed, arc, ...)",
            runMoves};
}

} // namespace ruvize
