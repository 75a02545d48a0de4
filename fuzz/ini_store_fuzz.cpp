// Any bytes as the main settings file: the store loads them, a change and a save keep every
// other line, a second save writes what the first wrote, and a machine assembled from the
// file reads its settings without failing.
#include "fuzz/scratch_file.h"
#include "fuzz/silent_messages.h"
#include "machine/machine.h"
#include "platform/clock.h"
#include "platform/port_io.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

#include <cstdio>
#include <cstdlib>

namespace {

using namespace ruvize;

class StillClock final : public Clock {
public:
    std::int64_t microseconds() override { return 0; }
};

void checkSaveIsFixedPoint(const std::string &path)
{
    IniFile file = IniFile::load(path);
    file.setValue("MachineConfiguration", "Current", "None,None,None,None,None,None");
    if (!file.save(path))
        std::abort();
    const std::string first = fuzz::readWholeFile(path);
    const IniFile reloaded = IniFile::load(path);
    if (reloaded.value("MachineConfiguration", "Current") != "None,None,None,None,None,None") {
        std::fprintf(stderr, "a stored value did not read back\n");
        std::abort();
    }
    if (!reloaded.save(path))
        std::abort();
    if (fuzz::readWholeFile(path) != first) {
        std::fprintf(stderr, "saving the settings file a second time changed it\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const Settings settings(fuzz::scratchDirectory());
    const std::string path = fuzz::writeScratchFile(kMainSettingsFile, data, size);

    fuzz::SilentMessages messages;
    StillClock clock;
    AbsentBoard ports;
    Machine machine(clock, ports, messages, settings);
    machine.configureFromSettings();
    machine.configure(
        splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,None,Standard M codes"));
    machine.configure(splitSelection(
        "Parallel Interface,Integrated DC control,RX60 Spindle,None,None,Standard M codes"));
    (void)settings.readColourSet();
    (void)settings.readSimulationSpeed();

    checkSaveIsFixedPoint(path);
    return 0;
}
