/*
 * Binds the commands of the Options menu to handlers that open the matching dialogs.
 */
#include "qt/option_commands.h"

#include "document/nc_program.h"
#include "machine/machine.h"
#include "ui/application.h"
#include "ui/menu_table.h"
#include "ui/option_dialogs.h"
#include "ui/simulation_window.h"
#include "ui/tools_dialog.h"

namespace ruvize {

// The handlers keep references, so host, program, machine and application must outlive the
// bindings.
void bindOptionCommands(CommandTable &commands, DialogHost &host, NcProgram &program,
                        Machine &machine, Application &application)
{
    commands.bind(command::kToolLibrary, [&host, &program] { editTools(host, program, 1); });
    commands.bind(command::kStockOptions, [&host, &program] { editStockOptions(host, program); });
    // Settings and simulation are fetched when the command runs, not when it is bound.
    commands.bind(command::kOptions, [&host, &machine, &application] {
        editOptions(host, application.settings(), machine, application.simulation());
    });
}

} // namespace ruvize
