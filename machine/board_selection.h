#pragma once

#include "platform/port_io.h"

#include <memory>
#include <string>

namespace ruvize {

class Clock;
class Settings;
class SimulatedBoard;

// zezerizo.ini, section "MachineConfiguration", key "Board": "Simulated" (the default) or
// "Hardware" for the real boards in this PC.
inline constexpr const char *kBoardKey = "Board";
inline constexpr const char *kSimulatedBoard = "Simulated";
inline constexpr const char *kHardwareBoard = "Hardware";

struct OpenedBoard {
    std::unique_ptr<PortIo> ports;
    // The simulated board when that is what `ports` is, else none.
    SimulatedBoard *simulated = nullptr;
    // Why the hardware that was asked for is not used; empty when all went as configured.
    std::string message;
};

// The board the stored setting asks for. The simulated mill matches the stored axes and
// spindle; without the right to use the ports it stands in for the hardware.
OpenedBoard openMachineBoard(Clock &clock, const Settings &settings);
// The same with the choice given (the text of the "Board" key).
OpenedBoard openMachineBoard(Clock &clock, const std::string &boardChoice,
                             const std::string &axesChoice, const std::string &spindleChoice);

// After Configure: the simulated mill becomes the one the chosen axes and spindle drive.
// Nothing happens on the real boards.
void fitSimulatedMill(OpenedBoard &board, const std::string &axesChoice,
                      const std::string &spindleChoice);

} // namespace ruvize
