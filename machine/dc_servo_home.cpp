/*
 * Finds the zero of each axis in two phases: first the axes run one after another onto their
 * switches, then each creeps off its switch to an index pulse, where its counter is cleared. The
 * drives run open loop, and homeWait watches each stretch until its condition holds, the safety
 * check fails or the time runs out. Home returns 0 on success and 1 otherwise.
 */
#include "machine/dc_board.h"
#include "machine/dc_servo_axes.h"
#include "machine/interface_component.h"
#include "machine/machine_fault.h"
#include "machine/servo_realtime.h"
#include "platform/clock.h"
#include "platform/port_io.h"

#include <cmath>

namespace ruvize {
namespace {

constexpr int X = 0;
constexpr int Y = 1;
constexpr int Z = 2;

// DAC signs that drive each axis toward its switch (X positive, Y and Z negative).
constexpr int kTowardSwitch[3] = {+1, -1, -1};
constexpr std::uint8_t kIndexBit[3] = {0x02, 0x04, 0x08};
constexpr std::uint16_t kClearPort[3] = {0x318, 0x314, 0x31C};

constexpr const char *kGoOff[3] = {"Timeout waiting for X axis home switch to go off.",
                                   "Timeout waiting for Y axis home switch to go off.",
                                   "Timeout waiting for Z axis home switch to go off."};
constexpr const char *kGoOn[3] = {"Timeout waiting for X axis home switch to go on.",
                                  "Timeout waiting for Y axis home switch to go on.",
                                  "Timeout waiting for Z axis home switch to go on."};
constexpr const char *kNoIndex[3] = {"Timeout waiting for X axis index pulse.",
                                     "Timeout waiting for Y axis index pulse.",
                                     "Timeout waiting for Z axis index pulse."};
constexpr const char *kOutOfRange[3] = {"X index pulse is out of range.",
                                        "Y index pulse is out of range.",
                                        "Z index pulse is out of range."};

} // namespace

bool DcServoAxes::indexSeen(int axis)
{
    return (context_.ports.readByte(dcboard::kIndexPort) & kIndexBit[axis]) != 0;
}

bool DcServoAxes::homeWait(int axis, const char *timeoutMessage, bool (DcServoAxes::*done)(int))
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock, LoopTiming::Watched);
    const auto start = static_cast<std::uint32_t>(context_.clock.milliseconds());
    while (!(this->*done)(axis)) {
        // Driven open loop: a slide that stalls (a switch that never comes, an obstacle) or an
        // encoder that stops counting ends homing at once rather than after the time-out.
        readAllCounts();
        // Limit switches are left out of the check, as homing runs the axes onto switches on
        // purpose.
        if (!servoPassSafe({0, 0, 0}, false))
            return false;
        const auto now = static_cast<std::uint32_t>(context_.clock.milliseconds());
        // The unsigned difference stays right when the 32-bit clock wraps: from 0xFFFFFFF0 to 0x10
        // is 32 milliseconds.
        if (now - start > static_cast<std::uint32_t>(homeTimeout)) {
            // The drive keeps its output; the caller stops the machine.
            context_.fault.set(timeoutMessage);
            return false;
        }
    }
    return true;
}

int DcServoAxes::Home()
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock,
                                    LoopTiming::PriorityOnly);
    auto stopped = [this] { return anyBoard_ && anyBoard_->CheckEmergencyStop() == 1; };
    if (stopped())
        return 1;
    zeroDacs();

    for (int axis : {Z, X, Y}) {
        if (stopped())
            return 1;
        // An axis already on its switch would end the approach at once, wherever it stands, so it
        // backs off first; with mediumVoltage at 512, X gets -512 and Y and Z get +512.
        if (switchActive(axis)) {
            writeDac(axis, -kTowardSwitch[axis] * mediumVoltage);
            if (!homeWait(axis, kGoOff[axis], &DcServoAxes::switchReleased))
                return 1;
            writeDac(axis, 0);
        }
        writeDac(axis, kTowardSwitch[axis] * homeVoltage);
        if (!homeWait(axis, kGoOn[axis], &DcServoAxes::switchOn))
            return 1;
        writeDac(axis, 0);
    }

    double distance[3] = {0, 0, 0};
    if (stopped())
        return 1;
    for (int axis : {X, Y, Z}) {
        writeDac(axis, -kTowardSwitch[axis] * jogVoltage);
        if (!homeWait(axis, kGoOff[axis], &DcServoAxes::switchReleased))
            return 1;
        const double p0 = readPosition(axis);
        // The drive stays on from the switch's release to the pulse, so both ends of the distance
        // belong to one slow run.
        if (!homeWait(axis, kNoIndex[axis], &DcServoAxes::indexSeen))
            return 1;
        writeDac(axis, 0);
        distance[axis] = std::abs(readPosition(axis) - p0);
        // Cleared after the distance is read; from here on the pulse is coordinate 0.
        context_.ports.writeByte(kClearPort[axis], 0);
        origin[axis] = 0;
    }

    // Done after the last axis, because homeWait keeps reading a counter already cleared while the
    // next axes creep, and could take its drop to 0 for a wrap.
    for (int axis = 0; axis < 3; ++axis) {
        countOffset[axis] = 0;
        lastRawCount[axis] = 0;
        holdPosition[axis] = 0;
    }
    homed = 1;
    UpdateJog();

    // A pulse too near the release point is ambiguous, as a slightly different release could pick
    // its neighbour. With limits of 0.1 and 3, a distance of 1.4 passes and 0.05 does not.
    for (int axis : {X, Y, Z}) {
        if (distance[axis] < minIndexPulse || distance[axis] > maxIndexPulse) {
            context_.fault.set(kOutOfRange[axis]);
            return 1;
        }
    }
    return 0;
}

} // namespace ruvize
