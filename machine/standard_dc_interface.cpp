#include "machine/standard_dc_interface.h"

#include "machine/dc_board.h"
#include "machine/dc_timer.h"
#include "machine/machine_drives.h"
#include "machine/machine_fault.h"
#include "machine/operator_stop.h"
#include "platform/clock.h"
#include "platform/port_io.h"

namespace ruvize {

int StandardDcInterface::Initialise()
{
    PortIo &ports = context_.ports;
    ports.writeByte(0x343, 0x83);
    WriteOutputs(0, 8, 0xFFFF);
    WriteOutputs(2, 0, 0xFFFF);
    dcboard::startTimer(ports);
    // The safety inputs are watched while the timer is measured, so that an emergency stop
    // opened meanwhile is latched.
    timerRate =
        dcboard::measureTimerRate(ports, context_.clock, 500, [this] { readSafetyInputs(); });
    initialised_ = 1;
    return timerRate > 0.0 ? 1 : 0;
}

std::uint8_t StandardDcInterface::readSafetyInputs()
{
    const std::uint8_t inputs = context_.ports.readByte(dcboard::kSafetyPort);
    if (inputs & 0x01)
        emergencyStopSeen_ = true;
    return inputs;
}

bool StandardDcInterface::chainClosedNow()
{
    return (context_.ports.readByte(dcboard::kSafetyPort) & 0x01) == 0;
}

void StandardDcInterface::ResetEmergencyStop()
{
    if (chainClosedNow())
        emergencyStopSeen_ = false;
}

int StandardDcInterface::Reset()
{
    // A new run or manual session starts afresh once the chain is closed.
    ResetEmergencyStop();
    context_.drives.resetDrives();
    if (initialised_)
        return 1;
    return Initialise();
}

int StandardDcInterface::CheckEmergencyStop()
{
    readSafetyInputs();
    // The operator's stop acts on the drives as the chain does; only the message differs.
    const bool operatorStop = !emergencyStopSeen_ && context_.operatorStop.requested();
    if (!emergencyStopSeen_ && !operatorStop)
        return 0;
    if (!stopping_) {
        // Stopping the spindle ramps it down, and the ramp checks the chain: it then cuts the
        // drive at once instead of stopping everything again.
        stopping_ = true;
        context_.drives.stopDrives();
        stopping_ = false;
    }
    context_.fault.set(operatorStop ? OperatorStop::kStopped : kEmergencyStop);
    return 1;
}

int StandardDcInterface::CheckLimitSwitches(int checkX, int checkY, int checkZ)
{
    struct Switch {
        int check;
        int bit;
        const char *message;
    };
    const Switch switches[] = {
        {checkX, 0x20, kXLimit}, {checkY, 0x80, kYLimit}, {checkZ, 0x40, kZLimit}};
    for (const Switch &s : switches) {
        if (s.check == 0)
            continue;
        if ((readSafetyInputs() & s.bit) == 0) {
            context_.fault.set(s.message);
            return 1;
        }
    }
    return 0;
}

void StandardDcInterface::Poll()
{
    CheckEmergencyStop();
}

void StandardDcInterface::WriteOutputs(int port, int value, int mask)
{
    if (port < 0 || port > 2)
        return;
    shadow_[port] = static_cast<std::uint16_t>((value & mask) | (shadow_[port] & ~mask));
    context_.ports.writeByte(static_cast<std::uint16_t>(0x340 + port),
                             static_cast<std::uint8_t>(shadow_[port] & 0xFF));
}

} // namespace ruvize
