#pragma once

namespace ruvize {

class CommandTable;
class DialogHost;
class NcProgram;
class Application;

// The Options menu: Tool library, Stock options and Options (which changes the run's settings).
void bindOptionCommands(CommandTable &commands, DialogHost &host, NcProgram &program,
                        double &simulationSpeed, Application &application);

} // namespace ruvize
