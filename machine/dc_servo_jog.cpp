#include "machine/dc_board.h"
#include "machine/dc_servo_axes.h"
#include "machine/interface_component.h"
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

void DcServoAxes::jog(int axis, double level)
{
    if (anyBoard_ && anyBoard_->CheckEmergencyStop() == 1)
        return;
    if (level == 0 && jogLevel[axis] != 0) {
        if (jogStartTime != 0) {
            // A tap: inch by one step, unless a homed axis is already at that end of travel.
            const double at = readPosition(axis);
            const int direction = sign(jogLevel[axis]) * kLevelSense[axis];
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

void DcServoAxes::UpdateJog()
{
    readAllCounts();
    if (!servoPassSafe({0, 0, 0}, false))
        return;
    for (int axis = 0; axis < 3; ++axis) {
        if (!updateJogAxis(axis))
            return;
    }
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
        return true;
    }
    const int direction = sign(level) * kLevelSense[axis];
    if (direction > 0 && switchActive(axis)) {
        jog(axis, 0);
        return true;
    }
    const double at = readPosition(axis);
    if (homed && direction < 0 && at < -maxTravel[axis])
        jog(axis, 0);
    return true;
}

bool DcServoAxes::holdAxis(int axis)
{
    double at = readPosition(axis);
    const double target = holdPosition[axis];
    if (std::abs(at - target) <= kTap)
        return true;
    const bool raise = at < target;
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
