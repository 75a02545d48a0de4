/*
 * Runs a program file without windows and turns the way it ended into a result and an exit status.
 * checkProgramFile reads the file as plain lines or as a document and passes the program to a
 * runner; the overload with a sink supplies runInSimulation as that runner. Reading failures are
 * kept apart from run failures, since only the first leave the result unreadable.
 */
#include "app/program_check.h"

#include "app/command_line_run.h"

#include "document/nc_program.h"
#include "document/tool_table.h"
#include "interpreter/document_program.h"
#include "interpreter/run_session.h"
#include "interpreter/text_program.h"
#include "platform/clock.h"
#include "platform/console_platform.h"
#include "platform/port_io.h"
#include "settings/settings.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

namespace ruvize {
RunOutcome runInSimulation(const ProgramAccess &program, const Settings &settings,
                           const RunWiring &wire)
{
    CommandLineClock clock;
    AbsentBoard ports;
    ConsoleMessageBoxes console(std::cerr);
    RunSession session(clock, ports, console, settings, RunAudience::CommandLine);
    // The wiring is called once the session exists and before the run, so its watchers can refer
    // to the session.
    const RunWatchers watchers = wire ? wire(session) : RunWatchers{};
    session.setProgram(&program);
    return session.run(RunMode::Simulate, watchers);
}

int CheckedProgram::status() const
{
    if (!readable)
        return 2;
    return outcome.programEnd ? 0 : 1;
}

VerbOption blockBudgetOption(Settings &settings)
{
    return valueOption("--max-blocks", [&settings](const std::string &text) {
        // Text that gives no number in the range leaves the settings as they were and returns
        // false.
        const std::optional<std::uint64_t> blocks = wholeNumberIn(text, 1, 1000000000000000ULL);
        if (blocks)
            settings.setBlockBudgetOverride(*blocks);
        return blocks.has_value();
    });
}

CheckedProgram checkProgramFile(const std::string &path, bool gcode, const Settings &settings,
                                MotionSink *sink)
{
    return checkProgramFile(path, gcode, [&settings, sink](const ProgramAccess &program) {
        return runInSimulation(program, settings, [sink](RunSession &) {
            RunWatchers watchers;
            // A null sink is allowed: the run then has no watchers.
            if (sink)
                watchers.sinks.push_back(sink);
            return watchers;
        });
    });
}

CheckedProgram checkProgramFile(const std::string &path, bool gcode, const ProgramRunner &run)
{
    CheckedProgram result;
    if (gcode) {
        TextProgram program;
        if (!program.read(path)) {
            result.refusal = "The file '" + path + "' could not be opened.";
            return result;
        }
        // Set before the run, so a program that stops on an error gives status 1, not 2.
        result.readable = true;
        result.outcome = run(program);
        return result;
    }
    RecordedMessages reader;
    NcProgram document(reader);
    if (!document.openProgramFile(path, std::filesystem::path(path).filename().string())) {
        // The reader's messages were recorded instead of shown, and become the refusal in one
        // line.
        result.refusal = reader.joined();
        return result;
    }
    result.readable = true;
    const DocumentProgram program(document);
    result.outcome = run(program);
    return result;
}

} // namespace ruvize
