#include "machine/sim/simulated_mill.h"

#include "machine/machine.h"
#include "machine/turret_tool_changer.h"
#include "settings/settings.h"

namespace ruvize {

TurretToolChanger *prepareSimulatedTurret(Machine &machine, const PrivateDirectory &files)
{
    auto *turret = dynamic_cast<TurretToolChanger *>(&machine.components().toolChanger());
    if (!turret)
        return nullptr;
    // Without a private file the changes are refused rather than written to the real one.
    turret->lastToolPath =
        files.path().empty() ? std::string() : (files.path() / "lasttool.par").string();
    // The simulated mill needs its home before the turret can move Z.
    machine.components().interface().Reset();
    machine.components().axes().Home();
    return turret;
}

ComponentSelection simulatedMillSelection(const Settings &settings)
{
    std::string stored = settings.readSettingText("MachineConfiguration", "Current", "");
    return splitSelection(stored.empty() ? kSimulatedMillSelection : stored);
}

} // namespace ruvize
