#include "machine/dc_servo_axes.h"

namespace ruvize {

void DcServoAxes::loadAxesTable(const AxesDefaults &defaults)
{
    // Each value within what the drives can take: a damaged one ("abc" reads as 0, "1e9" volts
    // would wrap in a 16-bit field) falls back to the model's default, and the operator is told.
    constexpr TuningRange travel{0.0, 100000.0};
    maxTravel[0] = tuning("xmaxtravel", 285, travel);
    maxTravel[1] = tuning("ymaxtravel", 120, travel);
    maxTravel[2] = tuning("zmaxtravel", 185, travel);
    // Positions are counts divided by these, and count positions are 32-bit.
    constexpr TuningRange counts{0.0, 1e6, true};
    countsPerUnit[0] = tuning("xcounts", defaults.xcounts, counts);
    countsPerUnit[1] =
        tuning("ycounts", defaults.ycountsFollowsX ? countsPerUnit[0] : 1024, counts);
    countsPerUnit[2] = tuning("zcounts", defaults.zcounts, counts);
    jogLevelVoltage[0][0] = voltageSetting("xvolts[0]", defaults.xvolts0);
    jogLevelVoltage[1][0] = voltageSetting("yvolts[0]", defaults.yvolts0);
    jogLevelVoltage[2][0] = voltageSetting("zvolts[0]", 40);
    jogLevelVoltage[0][1] = voltageSetting("xvolts[1]", 300);
    jogLevelVoltage[1][1] = voltageSetting("yvolts[1]", 300);
    jogLevelVoltage[2][1] = voltageSetting("zvolts[1]", defaults.zvolts1);
    jogLevelVoltage[0][2] = voltageSetting("xvolts[2]", 1200);
    jogLevelVoltage[1][2] = voltageSetting("yvolts[2]", 1200);
    jogLevelVoltage[2][2] = voltageSetting("zvolts[2]", 1200);
    rapidFeedRate = tuning("rapidfeedrate", defaults.rapidFeedRate, {0.0, 1e6, true});
    jogVoltage = voltageSetting("jog_volt", 20);
    mediumVoltage = voltageSetting("medium_volt", 512);
    homeVoltage = voltageSetting("home_volt", 800);
    loopGain = tuning("turn_gain", 1, {0.0, 1e6});
    loopIntegralDivisor = tuning("turn_a", 28, {0.0, 1e9, true});
    acceleration = tuning("acceleration", 500000, {0.0, 1e12, true});
    minIndexPulse = tuning("minindexpulse", 0.1, {0.0, 1e6});
    maxIndexPulse = tuning("maxindexpulse", 3, {0.0, 1e6});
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
