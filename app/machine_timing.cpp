#include "app/machine_timing.h"

#include "app/machine_check.h"
#include "machine/dc_servo_axes.h"
#include "machine/machine.h"
#include "machine/sim/simulated_board.h"
#include "machine/sim/simulated_clock.h"
#include "platform/console_platform.h"
#include "settings/settings.h"

#include <iostream>

namespace ruvize {

MachineTiming machineTimingFromSettings(const Settings &settings)
{
    const ComponentSelection selection = machineCheckSelection(settings);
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
    return timing;
}

} // namespace ruvize
