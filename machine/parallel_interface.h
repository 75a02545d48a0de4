#pragma once

#include "machine/interface_component.h"

#include <cstdint>

namespace ruvize {

// "Parallel Interface": the register link at ports 0x1B0 to 0x1BB to the motion-controller
// chip of the "Integrated DC control" axis. It has no safety inputs of its own.
class ParallelInterface final : public InterfaceComponent, public RegisterLink {
public:
    using InterfaceComponent::InterfaceComponent;

    int Initialise() override;
    int Reset() override;
    int CheckEmergencyStop() override { return 0; }
    int CheckLimitSwitches(int, int, int) override { return 0; }
    void Poll() override {}

    RegisterLink *registerLink() override { return this; }
    void WriteRegister(int reg, int value) override;
    std::uint8_t ReadRegister(int reg) override;
    bool initialised() const { return initialised_ != 0; }

private:
    void out(int offset, std::uint8_t value);
    std::uint16_t basePort_ = 0x1B0;
    std::uint16_t initialised_ = 0;
};

} // namespace ruvize
