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

constexpr std::string_view kName = "check";
constexpr std::string_view kUsage = "[--gcode] [--machine] [--max-blocks N] FILE...";

int runCheck(const std::vector<std::string> &arguments)
{
    // The settings files of a verb are those of the directory it runs in.
    Settings settings;
    bool gcode = false;
    bool machine = false;
    const auto files = parseVerbArguments(
        arguments, {{flagOption("--gcode", gcode), flagOption("--machine", machine),
                     blockBudgetOption(settings)},
                    1,
                    kAnyNumberOfOperands});
    if (!files)
        return usageError(kName, kUsage);
    if (machine)
        return runMachineCheck(*files, gcode, settings);
    int status = 0;
    for (const std::string &file : *files) {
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

} // namespace

Verb checkVerb()
{
    return {kName, kUsage,
            "run each program in simulation (or, with --machine, on the simulated mill) and "
            "print FILE:LINE: MESSAGE of the block that ended it",
            runCheck};
}

} // namespace ruvize
