// `ruvize check [--gcode] FILE...`: runs each program in simulation and prints how it ended,
// one line per file: FILE:LINE: MESSAGE.
#include "app/machine_check.h"
#include "app/program_check.h"
#include "app/verb_options.h"
#include "app/verbs.h"
#include "settings/settings.h"

#include <algorithm>
#include <iostream>

namespace ruvize {
namespace {

int runCheck(const std::vector<std::string> &given)
{
    std::vector<std::string> rest = given;
    // The settings files of a verb are those of the directory it runs in.
    Settings settings;
    const bool budgetGiven = takeBlockBudgetOption(rest, settings);
    const auto arguments = splitFlags(rest, {"--gcode", "--machine"});
    if (!budgetGiven || !arguments || arguments->operands.empty()) {
        std::cerr << "Usage: ruvize check [--gcode] [--machine] [--max-blocks N] FILE...\n";
        return 2;
    }
    const std::vector<std::string> &files = arguments->operands;
    const bool gcode = arguments->has("--gcode");
    if (arguments->has("--machine"))
        return runMachineCheck(files, gcode, settings);
    int status = 0;
    for (const std::string &file : files) {
        const CheckedProgram checked = checkProgramFile(file, gcode, settings, nullptr);
        if (checked.readable)
            std::cout << file << ':' << checked.endLine() << ": " << checked.outcome.message
                      << '\n';
        else
            std::cout << file << ":0: " << checked.refusal << '\n';
        std::cout.flush();
        status = std::max(status, checked.status());
    }
    return status;
}

const VerbRegistration registration{
    {"check", "[--gcode] [--machine] [--max-blocks N] FILE...",
     "run each program in simulation (or, with --machine, on the simulated mill) and print "
     "FILE:LINE: MESSAGE of the block that ended it",
     runCheck}};

} // namespace
} // namespace ruvize
