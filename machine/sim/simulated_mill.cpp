#include "machine/sim/simulated_mill.h"

#include "machine/last_tool_file.h"
#include "machine/machine.h"
#include "platform/run_directory.h"
#include "platform/termination_cleanup.h"
#include "settings/settings.h"

#include <stdexcept>

namespace ruvize {

PrivateDirectory::PrivateDirectory()
{
    removeStaleRunDirectories(kPrefix);
    try {
        path_ = makeRunDirectory(kPrefix);
    } catch (const std::runtime_error &) {
        return; // the turret's changes are refused then
    }
    removeOnTermination(path_);
    removeOnTermination(lastToolFile());
}

PrivateDirectory::~PrivateDirectory()
{
    if (path_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    forgetOnTermination(lastToolFile());
    forgetOnTermination(path_);
}

std::string PrivateDirectory::lastToolFile() const
{
    return path_.empty() ? std::string() : (path_ / kLastToolFile).string();
}

ToolChangerComponent *prepareSimulatedTurret(Machine &machine, const PrivateDirectory &files)
{
    ToolChangerComponent *turret = &machine.components().toolChanger();
    if (turret->IsAutomatic() != 1)
        return nullptr;
    // Without a private file the changes are refused rather than written to the real one.
    turret->setLastToolFile(files.lastToolFile());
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
