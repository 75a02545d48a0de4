#pragma once

#include <string>
#include <vector>

namespace ruvize {

class Settings;

// `check --machine`: runs each program in run mode 5 (Machine only) on the simulated mill in
// virtual time, with the stored component selection or, when none is stored, the RX20 mill.
// Prints FILE:LINE: MESSAGE as `check` does, and on standard error the machine time, the final
// machine position and the largest servo following error. The selection, the components'
// tuning and the block budget come from the settings. Returns the status of `check`.
int runMachineCheck(const std::vector<std::string> &files, bool gcode, const Settings &settings);

} // namespace ruvize
