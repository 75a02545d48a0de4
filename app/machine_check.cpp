#include "app/machine_check.h"

#include "app/program_check.h"
#include "interpreter/run_session.h"
#include "machine/dc_servo_axes.h"
#include "machine/last_tool_file.h"
#include "machine/machine_configuration.h"
#include "machine/sim/simulated_board.h"
#include "machine/sim/simulated_clock.h"
#include "machine/turret_tool_changer.h"
#include "platform/console_platform.h"
#include "platform/run_directory.h"
#include "platform/termination_cleanup.h"
#include "settings/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>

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

// The simulated turret keeps its tool in a file of its own: the workshop's lasttool.par
// belongs to the real turret, which must never be told a simulated tool is in its spindle.
// The directory and its file go when the check ends, also when a signal ends it; what a
// killed check left, the next one removes.
class PrivateDirectory {
public:
    static constexpr const char *kPrefix = "ruvize-check";

    PrivateDirectory()
    {
        removeStaleRunDirectories(kPrefix);
        try {
            path_ = makeRunDirectory(kPrefix);
        } catch (const std::runtime_error &) {
            return; // the turret's changes are refused then
        }
        removeOnTermination(path_);
        removeOnTermination(lastToolFile());
    }
    ~PrivateDirectory()
    {
        if (path_.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        forgetOnTermination(lastToolFile());
        forgetOnTermination(path_);
    }
    PrivateDirectory(const PrivateDirectory &) = delete;
    PrivateDirectory &operator=(const PrivateDirectory &) = delete;
    // Empty when no directory could be made.
    std::string lastToolFile() const
    {
        return path_.empty() ? std::string() : (path_ / kLastToolFile).string();
    }

private:
    std::filesystem::path path_;
};

ComponentSelection checkSelection(const Settings &settings)
{
    std::string stored = settings.readSettingText("MachineConfiguration", "Current", "");
    return splitSelection(stored.empty() ? kDefaultMachineCheckSelection : stored);
}

RunOutcome runOnSimulatedMill(const ProgramAccess &program, const Settings &settings,
                              MachineReport &report)
{
    const ComponentSelection selection = checkSelection(settings);
    SimulatedClock clock;
    SimulatedBoard board(clock, PlantParameters::forComponents(selection[1], selection[2]));
    ConsoleMessageBoxes console(std::cerr);
    RunSession session(clock, board, console, settings, RunAudience::CommandLine);
    session.machine().configure(selection);
    PrivateDirectory turretFiles;
    auto *turret = dynamic_cast<TurretToolChanger *>(&session.machine().components().toolChanger());
    if (turret) {
        // Without a private file the changes are refused rather than written to the real one.
        turret->lastToolPath = turretFiles.lastToolFile();
        // The simulated mill needs its home before the turret can move Z.
        session.machine().components().interface().Reset();
        session.machine().components().axes().Home();
    }
    session.setProgram(&program);
    const std::int64_t start = clock.now();
    RunOutcome outcome = session.run(RunMode::MachineOnly);
    report.seconds = static_cast<double>(clock.now() - start) / 1e6;
    AxesComponent &axes = session.machine().components().axes();
    report.x = axes.GetX();
    report.y = axes.GetY();
    report.z = axes.GetZ();
    if (auto *dc = dynamic_cast<DcServoAxes *>(&axes))
        report.largestError = dc->largestFollowingError();
    report.largestLateness =
        static_cast<double>(session.machine().servoRealtime().largestLatenessMicroseconds()) /
        1000.0;
    if (turret) {
        report.toolChanges = turret->completedChanges;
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
            std::snprintf(figures, sizeof figures, ", largest servo lateness %.3f ms",
                          report.largestLateness);
            std::cerr << figures << '\n';
        }
        status = std::max(status, checked.status());
    }
    return status;
}

} // namespace ruvize
