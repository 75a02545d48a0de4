/*
 * Turns M codes into output latch writes: coolant changes at once, while a chuck pulse first waits
 * for a spindle speed reading. Both waits of the pulse keep checking the emergency stop and
 * serving the jog. A refused pulse or a stopped timer is reported through the shared fault, since
 * DoMCode returns nothing. With no board attached, writes are dropped and no stop is detected.
 */
#include "machine/standard_mcodes.h"

#include "machine/axes_component.h"
#include "machine/dc_board.h"
#include "machine/machine_drives.h"
#include "machine/machine_fault.h"
#include "machine/spindle_component.h"
#include "platform/clock.h"

namespace ruvize {

void StandardMCodes::AttachInterface(InterfaceComponent *board)
{
    board_ = board;
    latches_ = board ? board->outputLatches() : nullptr;
}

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
    SpindleComponent &spindle = context_.drives.spindle();
    spindle.MeasureSpeed(0.2);
    context_.drives.axes().Stop();
    // A board timer that stopped would never close the 0.2 s window: give up a second after
    // it should have closed instead of hanging the run.
    const std::int64_t windowStart = context_.clock.milliseconds();
    // The call with 0.2 opened the window; calls with 0.0 poll it, giving kNoReading until it
    // closes.
    double reading = spindle.MeasureSpeed(0.0);
    while (reading == SpindleComponent::kNoReading) {
        if (!keepMachineAlive())
            return;
        // 1200 ms is the 0.2 s window plus the second of grace.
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
    // With 1000 ms the loop still runs at 1000 elapsed and ends at 1001, so a completed pulse is
    // not cut short.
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
    context_.drives.axes().UpdateJog();
    return true;
}

void StandardMCodes::writeOutputs(int port, int value, int mask)
{
    if (latches_)
        latches_->WriteOutputs(port, value, mask);
}

} // namespace ruvize
