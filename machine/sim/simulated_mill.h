#pragma once

#include "machine/machine_configuration.h"

#include <filesystem>
#include <string>

namespace ruvize {

class Machine;
class Settings;
class ToolChangerComponent;

// The simulated turret keeps its tool in a file of its own: the workshop's lasttool.par
// belongs to the real turret, which must never be told a simulated tool is in its spindle.
// The directory and its file go when the simulation ends, also when a signal ends it; what a
// killed run left, the next one removes.
class PrivateDirectory {
public:
    static constexpr const char *kPrefix = "ruvize-check";

    PrivateDirectory();
    ~PrivateDirectory();
    PrivateDirectory(const PrivateDirectory &) = delete;
    PrivateDirectory &operator=(const PrivateDirectory &) = delete;
    // Empty when no directory could be made.
    std::string lastToolFile() const;

private:
    std::filesystem::path path_;
};

inline constexpr const char *kSimulatedMillSelection =
    "Standard DC control,RX20 Axes,RX20 Spindle,None,None,Standard M codes";

// The components of the simulated mill: the stored selection, else the RX20 mill.
ComponentSelection simulatedMillSelection(const Settings &settings);

// When the machine's tool changer is the turret: homes the simulated mill, which the turret
// needs to move Z, and keeps the turret's tool in the private directory. Null without a
// turret.
ToolChangerComponent *prepareSimulatedTurret(Machine &machine, const PrivateDirectory &files);

} // namespace ruvize
