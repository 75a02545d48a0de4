#include "machine/dc_servo_axes.h"

#include "platform/message_box.h"

#include <cmath>
#include <cstdio>

namespace ruvize {

void DcServoAxes::loadAxesTable(const AxesDefaults &defaults)
{
    maxTravel[0] = setting("xmaxtravel", 285);
    maxTravel[1] = setting("ymaxtravel", 120);
    maxTravel[2] = setting("zmaxtravel", 185);
    // Positions are counts divided by these: a damaged value ("abc" reads as 0) would put the
    // axis at infinity, so it falls back to the model's default and the operator is told.
    static constexpr const char *kCountKeys[3] = {"xcounts", "ycounts", "zcounts"};
    for (int axis = 0; axis < 3; ++axis) {
        const double fallback = axis == 0   ? defaults.xcounts
                                : axis == 1 ? (defaults.ycountsFollowsX ? countsPerUnit[0] : 1024)
                                            : defaults.zcounts;
        countsPerUnit[axis] = setting(kCountKeys[axis], fallback);
        if (!(countsPerUnit[axis] > 0.0 && std::isfinite(countsPerUnit[axis]))) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "The setting %s in section [%s] of zezerizo.ini is not a positive "
                          "number; %g is used instead.",
                          kCountKeys[axis], sectionName_.c_str(), fallback);
            context_.messages.inform(text, MessageIcon::Warning);
            countsPerUnit[axis] = fallback;
        }
    }
    jogLevelVoltage[0][0] = integerSetting("xvolts[0]", defaults.xvolts0);
    jogLevelVoltage[1][0] = integerSetting("yvolts[0]", defaults.yvolts0);
    jogLevelVoltage[2][0] = integerSetting("zvolts[0]", 40);
    jogLevelVoltage[0][1] = integerSetting("xvolts[1]", 300);
    jogLevelVoltage[1][1] = integerSetting("yvolts[1]", 300);
    jogLevelVoltage[2][1] = integerSetting("zvolts[1]", defaults.zvolts1);
    jogLevelVoltage[0][2] = integerSetting("xvolts[2]", 1200);
    jogLevelVoltage[1][2] = integerSetting("yvolts[2]", 1200);
    jogLevelVoltage[2][2] = integerSetting("zvolts[2]", 1200);
    rapidFeedRate = setting("rapidfeedrate", defaults.rapidFeedRate);
    jogVoltage = integerSetting("jog_volt", 20);
    mediumVoltage = integerSetting("medium_volt", 512);
    homeVoltage = integerSetting("home_volt", 800);
    loopGain = setting("turn_gain", 1);
    loopIntegralDivisor = setting("turn_a", 28);
    acceleration = setting("acceleration", 500000);
    minIndexPulse = setting("minindexpulse", 0.1);
    maxIndexPulse = setting("maxindexpulse", 3);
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
