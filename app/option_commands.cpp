/*
 * Binds the menu commands that edit the tools, the stock and the run's options, each handing its
 * dialog the objects it works on. The handlers keep references, which must outlive the bindings.
 */
#include "app/option_commands.h"

#include "document/nc_program.h"
#include "ui/canvas/simulation_window.h"
#include "ui/dialogs/option_dialogs.h"
#include "ui/dialogs/tools_dialog.h"
#include "ui/shell/application.h"
#include "ui/shell/menu_table.h"

namespace ruvize {

void bindOptionCommands(CommandTable &commands, DialogHost &host, NcProgram &program,
                        double &simulationSpeed, Application &application)
{
    commands.bind(command::kToolLibrary, [&host, &program] { editTools(host, program, 1); });
    commands.bind(command::kStockOptions, [&host, &program] { editStockOptions(host, program); });
    commands.bind(command::kOptions, [&host, &simulationSpeed, &application] {
        // The simulation is looked up at each use, since its window may have been closed or
        // reopened.
        editOptions(host, application.settings(), simulationSpeed, application.simulation());
    });
}

} // namespace ruvize
