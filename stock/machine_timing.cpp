#include "stock/machine_timing.h"

#include "machine/dc_servo_axes.h"
#include "machine/machine.h"
#include "machine/sim/simulated_board.h"
#include "machine/sim/simulated_clock.h"
#include "machine/sim/simulated_mill.h"
#include "platform/console_platform.h"
#include "settings/settings.h"

#include <iostream>

namespace ruvize {

namespace {

// Changes on the simulated turret in virtual time: into the empty spindle, then from that tool
// to the next pocket. None without a turret or when a change fails.
void measureChanges(Machine &machine, SimulatedClock &clock, MachineTiming &timing)
{
    PrivateDirectory files;
    ToolChangerComponent *turret = prepareSimulatedTurret(machine, files);
    if (!turret || files.lastToolFile().empty())
        return;
    const std::int64_t start = clock.now();
    if (turret->ChangeTool(1) != 0 || machine.fault().pending())
        return;
    const std::int64_t loaded = clock.now();
    if (turret->ChangeTool(2) != 0 || machine.fault().pending())
        return;
    timing.firstToolChangeSeconds = static_cast<double>(loaded - start) / 1e6;
    timing.toolChangeSeconds = static_cast<double>(clock.now() - loaded) / 1e6;
}

} // namespace

MachineTiming machineTimingFromSettings(const Settings &settings)
{
    const ComponentSelection selection = simulatedMillSelection(settings);
    // The components read their tuning when they are made; the simulated board only gives
    // them something to talk to, nothing moves.
    SimulatedClock clock;
    SimulatedBoard board(clock, PlantParameters::forComponents(selection[1], selection[2]));
    ConsoleMessageBoxes console(std::cerr);
    Machine machine(clock, board, console, settings);
    machine.configure(selection);
    MachineTiming timing;
    AxesComponent &axes = machine.components().axes();
    timing.rapidFeed = axes.rapidFeedRate;
    if (const auto *servo = dynamic_cast<const DcServoAxes *>(&axes))
        timing.acceleration = servo->acceleration;
    measureChanges(machine, clock, timing);
    return timing;
}

} // namespace ruvize
