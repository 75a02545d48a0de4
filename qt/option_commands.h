#pragma once

namespace ruvize {

class CommandTable;
class DialogHost;
class Machine;
class NcProgram;

// The Options menu: Tool library, Stock options and Options.
void bindOptionCommands(CommandTable &commands, DialogHost &host, NcProgram &program,
                        Machine &machine);

} // namespace ruvize
