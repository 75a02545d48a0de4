#include "machine/standard_mcodes.h"

#include "machine/dc_board.h"
#include "machine/machine_configuration.h"
#include "machine/machine_fault.h"
#include "platform/clock.h"

namespace ruvize {

void StandardMCodes::DoMCode(int code)
{
    switch (code) {
    case 8:
        writeOutputs(2, 0x10, 0x10);
        return;
    case 9:
        writeOutputs(2, 0, 0x10);
        return;
    case 11:
        pulseChuck(0x40);
        return;
    case 12:
        pulseChuck(0x80);
        return;
    default:
        return;
    }
}

void StandardMCodes::pulseChuck(int bit)
{
    SpindleComponent &spindle = context_.configuration.spindle();
    spindle.MeasureSpeed(0.2);
    context_.configuration.axes().Stop();
    // A board timer that stopped would never close the 0.2 s window: give up a second after
    // it should have closed instead of hanging the run.
    const std::int64_t windowStart = context_.clock.milliseconds();
    double reading = spindle.MeasureSpeed(0.0);
    while (reading == SpindleComponent::kNoReading) {
        if (!keepMachineAlive())
            return;
        if (context_.clock.milliseconds() - windowStart > kSpeedReadingLimitMilliseconds) {
            context_.fault.set(dcboard::kTimerStopped);
            return;
        }
        reading = spindle.MeasureSpeed(0.0);
    }
    if (reading > 0.0) {
        context_.fault.set(kChuckWhileSpindleRuns);
        return;
    }
    writeOutputs(0, bit, bit);
    const std::int64_t start = context_.clock.milliseconds();
    while (context_.clock.milliseconds() - start <= chuckPulseMilliseconds_) {
        if (!keepMachineAlive())
            return;
    }
    writeOutputs(0, 0, bit);
}

bool StandardMCodes::keepMachineAlive()
{
    if (board_ && board_->CheckEmergencyStop() == 1)
        return false;
    context_.configuration.axes().UpdateJog();
    return true;
}

void StandardMCodes::writeOutputs(int port, int value, int mask)
{
    if (auto *latches = dynamic_cast<OutputLatches *>(board_))
        latches->WriteOutputs(port, value, mask);
}

} // namespace ruvize
