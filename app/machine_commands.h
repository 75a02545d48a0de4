#pragma once

#include <functional>

namespace ruvize {

class CommandTable;
class DialogHost;
class Machine;
class MessageBoxes;

// Machine > Configure: the Configure dialog (components) and the setup of each slot.
// reassembled runs after the Configure dialog has replaced the components.
void bindMachineConfigureCommands(CommandTable &commands, DialogHost &host, Machine &machine,
                                  MessageBoxes &messages, std::function<void()> reassembled);

} // namespace ruvize
