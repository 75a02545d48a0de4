#pragma once

#include "app/verb_options.h"
#include "interpreter/run_controller.h"
#include "interpreter/run_session.h"

#include <functional>
#include <string>

namespace ruvize {

class MotionSink;
class ProgramAccess;
class Settings;

// One program file run as the `check` and `moves` verbs run it: in simulation (run mode 0),
// with no windows, the "None" machine components and the default settings.
struct CheckedProgram {
    bool readable = false;
    // Why the file was refused (the reader's message), when it was.
    std::string refusal;
    RunOutcome outcome;

    // 1-based line of the block that ended the run, 0 when no block was executed.
    std::size_t endLine() const { return outcome.hasLine ? outcome.line + 1 : 0; }
    // 0 ended by M02 or M30, 1 ended otherwise, 2 unreadable.
    int status() const;
};

// Runs a program in simulation (run mode 0) as the verbs do: no windows unless wired, the
// "None" machine components, the verb's settings, dwells passing at once. wire gives what a
// verb adds to the run (a move listing, a view, the cut part), made for the session.
using RunWiring = std::function<RunWatchers(RunSession &)>;
RunOutcome runInSimulation(const ProgramAccess &program, const Settings &settings,
                           const RunWiring &wire = {});

// gcode: every line of the file is a G-code line of a new program (default header and tools).
CheckedProgram checkProgramFile(const std::string &path, bool gcode, const Settings &settings,
                                MotionSink *sink);

// The same with the run itself given (the machine check runs the program on the simulated mill).
using ProgramRunner = std::function<RunOutcome(const ProgramAccess &)>;
CheckedProgram checkProgramFile(const std::string &path, bool gcode, const ProgramRunner &run);

// "--max-blocks N": N becomes the block budget of every run with these settings; N is a whole
// number from 1 to 10^15.
VerbOption blockBudgetOption(Settings &settings);

} // namespace ruvize
