#pragma once

#include "machine/interface_component.h"
#include "machine/mcode_component.h"

#include <cstdint>

namespace ruvize {

// Coolant (M08/M09) on bit 4 of latch 2 and the air chuck (M11 open, M12 close) as a pulse on
// bit 6 or 7 of latch 0. The chuck is refused while the spindle turns.
class StandardMCodes final : public MCodeComponent {
public:
    using MCodeComponent::MCodeComponent;
    void DoMCode(int code) override;
    void AttachInterface(InterfaceComponent *board) override;

    static constexpr const char *kChuckWhileSpindleRuns =
        "The air chuck cannot be opened or closed while the spindle is running.";

private:
    void pulseChuck(int bit);
    // Calls CheckEmergencyStop and the axes' UpdateJog; false when the stop chain is open.
    bool keepMachineAlive();
    void writeOutputs(int port, int value, int mask);

    InterfaceComponent *board_ = nullptr;
    OutputLatches *latches_ = nullptr;
    int chuckPulseMilliseconds_ = 1000;
    static constexpr std::int64_t kSpeedReadingLimitMilliseconds = 1200;
};

} // namespace ruvize
