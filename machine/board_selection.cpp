/*
 * Chooses between the real I/O ports and a simulated board. The settings overload reads the stored
 * choices and passes them to the other, which tries the hardware only when asked for it and
 * otherwise, or when opening fails, builds a simulated mill to suit the axes and spindle. The
 * caller gets the ports, plus a pointer to the simulation that fitSimulatedMill() later uses to
 * swap the mill.
 */
#include "machine/board_selection.h"

#include "machine/machine_configuration.h"
#include "machine/sim/simulated_board.h"
#include "platform/hardware_port_io.h"
#include "settings/settings.h"

#include <cctype>

namespace ruvize {
namespace {

bool sameText(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because tolower is undefined for negative char values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

} // namespace

OpenedBoard openMachineBoard(Clock &clock, const Settings &settings)
{
    // Slots 1 and 2 are the axes and the spindle, in the order of ComponentSlot.
    const ComponentSelection selection = readStoredSelection(settings);
    return openMachineBoard(
        clock, settings.readSettingText("MachineConfiguration", kBoardKey, kSimulatedBoard),
        selection[1], selection[2]);
}

OpenedBoard openMachineBoard(Clock &clock, const std::string &boardChoice,
                             const std::string &axesChoice, const std::string &spindleChoice)
{
    OpenedBoard opened;
    if (sameText(boardChoice, kHardwareBoard)) {
        std::string error;
        if (auto hardware = HardwarePortIo::open(error)) {
            opened.ports = std::move(hardware);
            return opened;
        }
        // Falls through to the simulation, so ports is filled on this path too.
        opened.message = "The machine's I/O board cannot be used (" + error +
                         "): the program needs the right to use the I/O ports (run it as root or "
                         "give it the CAP_SYS_RAWIO capability). The simulated machine is used "
                         "instead.";
    }
    auto simulated = std::make_unique<SimulatedBoard>(
        clock, PlantParameters::forComponents(axesChoice, spindleChoice));
    // Taken before the move, which empties the local pointer; it stays valid only as long as ports
    // owns the board.
    opened.simulated = simulated.get();
    opened.ports = std::move(simulated);
    return opened;
}

void fitSimulatedMill(OpenedBoard &board, const std::string &axesChoice,
                      const std::string &spindleChoice)
{
    if (board.simulated)
        board.simulated->replaceMill(PlantParameters::forComponents(axesChoice, spindleChoice));
}

} // namespace ruvize
