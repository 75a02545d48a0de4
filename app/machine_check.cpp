/*
 * Runs each program file on a simulated mill in virtual time and reports how the run ended and
 * where the machine came to rest. The file loop hands checkProgramFile a callback; that function
 * reads the file and calls back with the program, so the figures are filled in only for a file
 * that could be read. Results go to standard output and the figures to standard error, so a
 * listing can be piped without them. Clock, board and session are made anew for each file, so no
 * machine position carries over to the next.
 */
#include "app/machine_check.h"

#include "app/program_check.h"
#include "interpreter/run_session.h"
#include "machine/machine_configuration.h"
#include "machine/sim/simulated_board.h"
#include "machine/sim/simulated_clock.h"
#include "machine/sim/simulated_mill.h"
#include "platform/console_platform.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

namespace ruvize {
namespace {

struct MachineReport {
    double seconds = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
    double largestError = 0.0;
    // How late the latest servo pass came after its deadline, in milliseconds.
    double largestLateness = 0.0;
    // With the turret: the changes made and the tool in the spindle at the end.
    std::optional<int> toolChanges;
    int toolInSpindle = 0;
};

RunOutcome runOnSimulatedMill(const ProgramAccess &program, const Settings &settings,
                              MachineReport &report)
{
    const ComponentSelection selection = simulatedMillSelection(settings);
    SimulatedClock clock;
    // The plant is made from entries 1 and 2 of the same selection that configure() installs
    // below, so the simulated machine matches the components that drive it.
    SimulatedBoard board(clock, PlantParameters::forComponents(selection[1], selection[2]));
    ConsoleMessageBoxes console(std::cerr);
    RunSession session(clock, board, console, settings, RunAudience::CommandLine);
    session.machine().configure(selection);
    PrivateDirectory turretFiles;
    ToolChangerComponent *turret = prepareSimulatedTurret(session.machine(), turretFiles);
    session.setProgram(&program);
    // Taken after the machine and turret are prepared, so only the run counts. The clock is in
    // microseconds of virtual time: a difference of 2500000 is reported as 2.5 s.
    const std::int64_t start = clock.now();
    RunOutcome outcome = session.run(RunMode::MachineOnly);
    report.seconds = static_cast<double>(clock.now() - start) / 1e6;
    AxesComponent &axes = session.machine().components().axes();
    report.x = axes.GetX();
    report.y = axes.GetY();
    report.z = axes.GetZ();
    report.largestError = axes.largestFollowingError();
    report.largestLateness =
        static_cast<double>(session.machine().servoRealtime().largestLatenessMicroseconds()) /
        1000.0;
    // Without a turret toolChanges stays empty, and the caller then leaves the tool figures out.
    if (turret) {
        report.toolChanges = turret->completedChanges();
        report.toolInSpindle = turret->CurrentTool();
    }
    return outcome;
}

} // namespace

int runMachineCheck(const std::vector<std::string> &files, bool gcode, const Settings &settings)
{
    int status = 0;
    for (const std::string &file : files) {
        MachineReport report;
        const CheckedProgram checked =
            checkProgramFile(file, gcode, [&settings, &report](const ProgramAccess &program) {
                return runOnSimulatedMill(program, settings, report);
            });
        if (checked.readable)
            std::cout << file << ':' << checked.endLine() << ": " << checked.outcome.message
                      << '\n';
        else
            std::cout << file << ":0: " << checked.refusal << '\n';
        // Flushed before the figures go to standard error, so a terminal showing both streams has
        // the result first.
        std::cout.flush();
        if (checked.readable) {
            // The file name goes out whole; only the figures pass through the fixed buffer.
            char figures[1400];
            std::snprintf(figures, sizeof figures,
                          ": machine time %.3f s, position X%.3f Y%.3f Z%.3f, largest "
                          "following error %.3f",
                          report.seconds, report.x, report.y, report.z, report.largestError);
            std::cerr << file << figures;
            if (report.toolChanges)
                std::cerr << ", tool changes " << *report.toolChanges << ", tool in spindle "
                          << report.toolInSpindle;
            // The buffer can be used again because its first text is already in the stream.
            std::snprintf(figures, sizeof figures, ", largest servo lateness %.3f ms",
                          report.largestLateness);
            std::cerr << figures << '\n';
        }
        // The worst file decides: statuses 0, 2 and 1 in turn give 2.
        status = std::max(status, checked.status());
    }
    return status;
}

} // namespace ruvize
