#pragma once

#include "machine/interface_component.h"

#include <cstdint>

namespace ruvize {

// "Standard DC control": the ISA board at ports 0x300 to 0x354 that the DC axes, the DC
// spindle, the turret and the standard pendant and M codes work on.
class StandardDcInterface final : public InterfaceComponent,
                                  public OutputLatches,
                                  public BoardTimer {
public:
    using InterfaceComponent::InterfaceComponent;

    int Initialise() override;
    int Reset() override;
    int CheckEmergencyStop() override;
    int CheckLimitSwitches(int checkX, int checkY, int checkZ) override;
    void ResetEmergencyStop() override;
    // Checks the emergency stop: an opening seen here ends what runs, as in every other check.
    void Poll() override;
    void WriteOutputs(int port, int value, int mask) override;
    double ticksPerSecond() const override { return timerRate; }
    OutputLatches *outputLatches() override { return this; }
    const BoardTimer *boardTimer() const override { return this; }

    bool initialised() const { return initialised_ != 0; }
    std::uint16_t outputShadow(int port) const { return shadow_[port]; }

    // Ticks per second of the board's interval timer, measured by Initialise.
    double timerRate = 0.0;

    static constexpr const char *kEmergencyStop = "Emergency stop, hood open or mill turned off.";
    static constexpr const char *kXLimit = "X limit switch hit";
    static constexpr const char *kYLimit = "Y limit switch hit";
    static constexpr const char *kZLimit = "Z limit switch hit";

private:
    // Every read of the safety inputs goes through here, so that an opening of the chain is
    // never missed however short: once seen it stays latched until the emergency stop is reset
    // (ResetEmergencyStop, or the next Reset) with the chain closed.
    std::uint8_t readSafetyInputs();
    bool chainClosedNow();

    bool emergencyStopSeen_ = false;
    // Set while the drives are being stopped, which itself checks the chain.
    bool stopping_ = false;
    std::uint16_t initialised_ = 0;
    std::uint16_t shadow_[3] = {0, 0, 0};
};

} // namespace ruvize
