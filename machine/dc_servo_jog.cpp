#include "machine/dc_board.h"
#include "machine/dc_servo_axes.h"
#include "machine/interface_component.h"
#include "machine/machine_fault.h"
#include "machine/servo_realtime.h"
#include "machine/standard_dc_interface.h"
#include "platform/clock.h"
#include "platform/port_io.h"

#include <algorithm>
#include <cstdlib>

namespace ruvize {
namespace {

constexpr double kTap = 0.01;
constexpr std::int32_t kTapMilliseconds = 250;
constexpr std::int32_t kHoldMilliseconds = 500;

// +1 when a positive jog level moves the axis toward positive coordinates (X, Z), -1 for Y.
constexpr int kLevelSense[3] = {+1, -1, +1};
// The DAC sign of a positive jog level: + on X and Y, - on Z.
constexpr int kLevelDacSign[3] = {+1, +1, -1};
// The DAC sign that raises the coordinate: + on X, - on Y and Z.
constexpr int kRaiseDacSign[3] = {+1, -1, -1};
constexpr const char *kLimitMessage[3] = {
    StandardDcInterface::kXLimit, StandardDcInterface::kYLimit, StandardDcInterface::kZLimit};

int sign(double value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

} // namespace

std::uint16_t DcServoAxes::switchBit(int axis) const
{
    static constexpr std::uint16_t kBits[3] = {0x20, 0x80, 0x40};
    return kBits[axis];
}

bool DcServoAxes::switchActive(int axis)
{
    return (context_.ports.readByte(dcboard::kSafetyPort) & switchBit(axis)) == 0;
}

int DcServoAxes::jogDirection(int axis) const
{
    return sign(jogLevel[axis]) * kLevelSense[axis];
}

bool DcServoAxes::limitSwitchAhead(int axis)
{
    return jogDirection(axis) > 0 && switchActive(axis);
}

void DcServoAxes::jog(int axis, double level)
{
    if (anyBoard_ && anyBoard_->CheckEmergencyStop() == 1)
        return;
    // A jog onto a switch that is already active would drive the slide into the hard stop.
    if (sign(level) * kLevelSense[axis] > 0 && switchActive(axis)) {
        context_.fault.set(kLimitMessage[axis]);
        return;
    }
    if (level == 0 && jogLevel[axis] != 0) {
        if (jogStartTime != 0) {
            // A tap: inch by one step, unless a homed axis is already at that end of travel.
            const double at = readPosition(axis);
            const int direction = jogDirection(axis);
            const bool atEnd = homed && (direction > 0 ? at >= 0.0 : at <= -maxTravel[axis]);
            if (!atEnd)
                holdPosition[axis] += direction * kTap;
        } else {
            Stop();
        }
    }
    jogLevel[axis] = level;
    jogStartTime = millisecondsNow();
}

int DcServoAxes::WatchJog()
{
    const bool jogging = jogLevel[0] != 0 || jogLevel[1] != 0 || jogLevel[2] != 0;
    if (!jogging)
        return 0;
    return jogSafetyPass() ? 1 : 0;
}

bool DcServoAxes::jogSafetyPass()
{
    // The emergency stop, and an encoder that does not follow the jog's drive (a cut cable,
    // the slide against an obstacle): both stop the drives themselves.
    readAllCounts();
    if (!servoPassSafe({0, 0, 0}, false))
        return false;
    for (int axis = 0; axis < 3; ++axis) {
        if (jogLevel[axis] == 0)
            continue;
        if (limitSwitchAhead(axis)) {
            Stop();
            context_.fault.set(kLimitMessage[axis]);
            return false;
        }
        if (homed && jogDirection(axis) < 0 && readPosition(axis) < -maxTravel[axis]) {
            jog(axis, 0);
            return false;
        }
    }
    return true;
}

void DcServoAxes::UpdateJog()
{
    readAllCounts();
    if (!servoPassSafe({0, 0, 0}, false))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        if (!updateJogAxis(axis))
            return;
    }
    WatchJog();
}

bool DcServoAxes::updateJogAxis(int axis)
{
    const double level = jogLevel[axis];
    if (level == 0)
        return holdAxis(axis);
    if (jogStartTime != 0 && millisecondsNow() - jogStartTime > kTapMilliseconds) {
        for (int other = 0; other < 3; ++other) {
            if (other != axis)
                writeDac(other, 0);
        }
        const int index = std::clamp(static_cast<int>(std::abs(level)), 1, 3) - 1;
        writeDac(axis, sign(level) * kLevelDacSign[axis] * jogLevelVoltage[axis][index]);
        jogStartTime = 0;
    }
    return true;
}

bool DcServoAxes::holdAxis(int axis)
{
    double at = readPosition(axis);
    const double target = holdPosition[axis];
    if (std::abs(at - target) <= kTap)
        return true;
    const bool raise = at < target;
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock, LoopTiming::Watched);
    writeDac(axis, (raise ? 1 : -1) * kRaiseDacSign[axis] * jogVoltage);
    const std::int32_t start = millisecondsNow();
    while (millisecondsNow() - start < kHoldMilliseconds) {
        at = readPosition(axis);
        if (raise ? at >= target : at <= target)
            break;
        // The hold is a servo loop too: an encoder lost here must not drive the axis away.
        FollowingErrors errors{0, 0, 0};
        errors[axis] = dcboard::truncatedCount((target - at) * countsPerUnit[axis]);
        if (!servoPassSafe(errors, false))
            return false;
    }
    writeDac(axis, 0);
    return true;
}

} // namespace ruvize
