#include "machine/dc_board.h"
#include "machine/dc_servo_axes.h"
#include "machine/tuning_ranges.h"

#include <algorithm>

namespace ruvize {

void DcServoAxes::loadAxesTable(const AxesDefaults &defaults)
{
    // Each value within its key's range: a damaged one ("abc", "1e9" volts that would wrap in a
    // 16-bit field) falls back to the model's default, and the operator is told.
    maxTravel[0] = tuning("xmaxtravel", 285);
    maxTravel[1] = tuning("ymaxtravel", 120);
    maxTravel[2] = tuning("zmaxtravel", 185);
    countsPerUnit[0] = tuning("xcounts", defaults.xcounts);
    countsPerUnit[1] = tuning("ycounts", defaults.ycountsFollowsX ? countsPerUnit[0] : 1024);
    countsPerUnit[2] = tuning("zcounts", defaults.zcounts);
    jogLevelVoltage[0][0] = voltageSetting("xvolts[0]", defaults.xvolts0);
    jogLevelVoltage[1][0] = voltageSetting("yvolts[0]", defaults.yvolts0);
    jogLevelVoltage[2][0] = voltageSetting("zvolts[0]", 40);
    jogLevelVoltage[0][1] = voltageSetting("xvolts[1]", 300);
    jogLevelVoltage[1][1] = voltageSetting("yvolts[1]", 300);
    jogLevelVoltage[2][1] = voltageSetting("zvolts[1]", defaults.zvolts1);
    jogLevelVoltage[0][2] = voltageSetting("xvolts[2]", 1200);
    jogLevelVoltage[1][2] = voltageSetting("yvolts[2]", 1200);
    jogLevelVoltage[2][2] = voltageSetting("zvolts[2]", 1200);
    rapidFeedRate = tuning("rapidfeedrate", defaults.rapidFeedRate);
    jogVoltage = voltageSetting("jog_volt", 20);
    mediumVoltage = voltageSetting("medium_volt", 512);
    homeVoltage = voltageSetting("home_volt", 800);
    loopGain = tuning("turn_gain", 1);
    loopIntegralDivisor = tuning("turn_a", 28);
    acceleration = tuning("acceleration", 500000);
    minIndexPulse = tuning("minindexpulse", 0.1);
    maxIndexPulse = tuning("maxindexpulse", 3);
    // Read last: the defaults follow the speed, gain and counts just read.
    followingLimit[0] = tuning("xfollowlimit", defaultFollowingLimit(0));
    followingLimit[1] = tuning("yfollowlimit", defaultFollowingLimit(1));
    followingLimit[2] = tuning("zfollowlimit", defaultFollowingLimit(2));
}

double DcServoAxes::defaultFollowingLimit(int axis) const
{
    // What the axis covers in 50 ms at the rapid rate, plus the error at which the loop's
    // proportional term alone drives the DAC to its limit. A loop that keeps up stays well
    // inside it (an arc's start, the largest lag of a sound loop, stays below half of it); a
    // slide that no longer follows leaves it within a fraction of a second.
    constexpr double kLagSeconds = 0.05;
    const double saturation = loopGain > 0.0 ? dcboard::kDacLimit / (loopGain * countsPerUnit[axis])
                                             : kMostFollowingLimit;
    return std::min(rapidFeedRate / 60.0 * kLagSeconds + saturation, kMostFollowingLimit);
}

Rx20Axes::Rx20Axes(MachineContext &context) : DcServoAxes(context, "MDCAxesRX20")
{
    LoadSettings();
}

void Rx20Axes::LoadSettings()
{
    sectionName_ = "MDCAxesRX20";
    loadAxesTable({512, false, 1024, 40, 40, 300, 4000});
}

Rx60Axes::Rx60Axes(MachineContext &context) : DcServoAxes(context, "RX60")
{
    LoadSettings();
}

void Rx60Axes::LoadSettings()
{
    sectionName_ = "RX60";
    loadAxesTable({2867.2, true, 4096, 20, 20, 600, 1000});
}

} // namespace ruvize
