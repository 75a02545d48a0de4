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

int runMoves(const std::vector<std::string> &given)
{
    std::vector<std::string> rest = given;
    Settings settings;
    const bool budgetGiven = takeBlockBudgetOption(rest, settings);
    const auto arguments = splitFlags(rest, {"--gcode"});
    if (!budgetGiven || !arguments || arguments->operands.size() != 1) {
        std::cerr << "Usage: ruvize moves [--gcode] [--max-blocks N] FILE\n";
        return 2;
    }
    const std::vector<std::string> &files = arguments->operands;
    const bool gcode = arguments->has("--gcode");
    MoveListing listing(&std::cout);
    const CheckedProgram checked = checkProgramFile(files[0], gcode, settings, &listing);
    if (!checked.readable) {
        std::cerr << files[0] << ": " << checked.refusal << '\n';
        return 2;
    }
    std::cout << "end " << checked.endLine() << ' ' << checked.outcome.message << '\n';
    return checked.status();
}

const VerbRegistration registration{
    {"moves", "[--gcode] [--max-blocks N] FILE",
     "run a program in simulation and list its moves (setpos, rapid, feed, arc, ...)", runMoves}};

} // namespace
} // namespace ruvize
