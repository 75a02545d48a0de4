/*
 * Connects the machine setup commands to the machine: one replaces components through a dialog,
 * the others open the setup of a single slot. The handlers keep references, so the host, machine
 * and message boxes must outlive the bindings.
 */
#include "app/machine_commands.h"

#include "machine/machine.h"
#include "ui/dialogs/configure_dialog.h"
#include "ui/shell/menu_table.h"

namespace ruvize {

void bindMachineConfigureCommands(CommandTable &commands, DialogHost &host, Machine &machine,
                                  MessageBoxes &messages, std::function<void()> reassembled)
{
    commands.bind(command::kConfigureComponents, [&host, &machine, &messages, reassembled] {
        if (runConfigureDialog(host, machine, messages) == 1 && reassembled)
            reassembled();
    });
    // The handlers capture the configuration, not a component, and ask for the slot when the
    // command runs.
    MachineConfiguration &slots = machine.components();
    commands.bind(command::kSetupInterface, [&slots] { slots.interface().Setup(); });
    commands.bind(command::kSetupAxes, [&slots] { slots.axes().Setup(); });
    commands.bind(command::kSetupSpindle, [&slots] { slots.spindle().Setup(); });
    commands.bind(command::kSetupPendant, [&slots] { slots.pendant().Setup(); });
    commands.bind(command::kSetupToolchanger, [&slots] { slots.toolChanger().Setup(); });
    commands.bind(command::kSetupMCodes, [&slots] { slots.mCodes().Setup(); });
}

} // namespace ruvize
