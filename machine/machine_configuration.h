#pragma once

#include "machine/component_factory.h"
#include "machine/machine_drives.h"

#include <array>
#include <memory>
#include <string>

namespace ruvize {

class Settings;

// The six choice names of a machine, in slot order.
using ComponentSelection = std::array<std::string, kComponentSlotCount>;

// The stored selection: zezerizo.ini, section "MachineConfiguration", key "Current", the six
// names joined by commas. A missing key means six times "None".
ComponentSelection readStoredSelection(const Settings &settings);
std::string readStoredSelectionText(const Settings &settings);
void storeSelection(const Settings &settings, const ComponentSelection &selection);
// Splits at commas; pieces beyond the sixth are ignored, missing ones are empty.
ComponentSelection splitSelection(const std::string &text);
std::string joinSelection(const ComponentSelection &selection);

// The six component slots of the machine, each always filled.
class MachineConfiguration final : public MachineDrives {
public:
    MachineConfiguration() = default;
    MachineConfiguration(const MachineConfiguration &) = delete;
    MachineConfiguration &operator=(const MachineConfiguration &) = delete;
    ~MachineConfiguration();

    // Replaces all six components by new ones made from the names. A name the factory does not
    // know gives the "None" component of that slot (the stored text is not touched, so it stays
    // readable and can be corrected in the Configure dialog). Then every component is given
    // the interface.
    void assemble(const ComponentSelection &selection, const ComponentFactory &factory,
                  MachineContext &context);

    bool assembled() const { return interface_ != nullptr; }
    // The names of the components actually installed.
    const ComponentSelection &installed() const { return installed_; }

    void resetDrives() override;
    void stopDrives() override;

    InterfaceComponent &interface() { return *interface_; }
    AxesComponent &axes() override { return *axes_; }
    SpindleComponent &spindle() override { return *spindle_; }
    PendantComponent &pendant() { return *pendant_; }
    ToolChangerComponent &toolChanger() { return *toolChanger_; }
    MCodeComponent &mCodes() { return *mCodes_; }

private:
    void release();

    std::unique_ptr<InterfaceComponent> interface_;
    std::unique_ptr<AxesComponent> axes_;
    std::unique_ptr<SpindleComponent> spindle_;
    std::unique_ptr<PendantComponent> pendant_;
    std::unique_ptr<ToolChangerComponent> toolChanger_;
    std::unique_ptr<MCodeComponent> mCodes_;
    ComponentSelection installed_;
};

} // namespace ruvize
