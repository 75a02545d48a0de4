#include "machine/dc_board.h"
#include "machine/dc_servo_axes.h"

#include <algorithm>

namespace ruvize {

TuningTable DcServoAxes::tuningTable()
{
    using namespace tuningrange;
    const AxesDefaults &model = defaults_;
    const TuningDefault ycounts =
        model.ycountsFollowsX ? TuningDefault::following([this] { return countsPerUnit[0]; })
                              : TuningDefault(1024);
    const auto following = [this](int axis) {
        return TuningDefault::following([this, axis] { return defaultFollowingLimit(axis); });
    };
    constexpr const char *kVolts = "Manual page voltage counts";
    // Each value within its key's range: a damaged one ("abc", "1e9" volts that would wrap in a
    // 16-bit field) falls back to the model's default, and the operator is told.
    return {
        {"xmaxtravel", maxTravel[0], 285, kTravel, {100, "Travel"}},
        {"ymaxtravel", maxTravel[1], 120, kTravel, {101, "Travel"}},
        {"zmaxtravel", maxTravel[2], 185, kTravel, {102, "Travel"}},
        {"xcounts", countsPerUnit[0], model.xcounts, kCountsPerUnit, {103, "Counts per mm"}},
        {"ycounts", countsPerUnit[1], ycounts, kCountsPerUnit, {104, "Counts per mm"}},
        {"zcounts", countsPerUnit[2], model.zcounts, kCountsPerUnit, {105, "Counts per mm"}},
        {"xvolts[0]", jogLevelVoltage[0][0], model.xvolts0, kVoltage, {106, "Feed", kVolts}},
        {"yvolts[0]", jogLevelVoltage[1][0], model.yvolts0, kVoltage, {107, "Feed", kVolts}},
        {"zvolts[0]", jogLevelVoltage[2][0], 40, kVoltage, {108, "Feed", kVolts}},
        {"xvolts[1]", jogLevelVoltage[0][1], 300, kVoltage, {109, "Feedx4", kVolts}},
        {"yvolts[1]", jogLevelVoltage[1][1], 300, kVoltage, {110, "Feedx4", kVolts}},
        {"zvolts[1]", jogLevelVoltage[2][1], model.zvolts1, kVoltage, {111, "Feedx4", kVolts}},
        {"xvolts[2]", jogLevelVoltage[0][2], 1200, kVoltage, {112, "Rapid", kVolts}},
        {"yvolts[2]", jogLevelVoltage[1][2], 1200, kVoltage, {113, "Rapid", kVolts}},
        {"zvolts[2]", jogLevelVoltage[2][2], 1200, kVoltage, {114, "Rapid", kVolts}},
        {"rapidfeedrate",
         rapidFeedRate,
         model.rapidFeedRate,
         kRapidFeedRate,
         {115, "Programmed rapid rate"}},
        {"jog_volt", jogVoltage, 20, kVoltage, {117, "Jog voltage"}},
        {"medium_volt", mediumVoltage, 512, kVoltage, {118, "Medium voltage"}},
        {"home_volt", homeVoltage, 800, kVoltage, {119, "Home voltage"}},
        {"turn_gain", loopGain, 1, kGain, {120, "PID Gain"}},
        {"turn_a", loopIntegralDivisor, 28, kDivisor, {121, "PID A"}},
        {"acceleration", acceleration, 500000, kAcceleration, {116, "Programmed acceleration"}},
        {"minindexpulse", minIndexPulse, 0.1, kIndexPulse, {122, "Min index pulse"}},
        {"maxindexpulse", maxIndexPulse, 3, kIndexPulse, {123, "Max index pulse"}},
        // Read last, and set in the file only: the defaults follow the speed, gain and counts
        // just read.
        {"xfollowlimit", followingLimit[0], following(0), kFollowingLimit, {}},
        {"yfollowlimit", followingLimit[1], following(1), kFollowingLimit, {}},
        {"zfollowlimit", followingLimit[2], following(2), kFollowingLimit, {}},
    };
}

void DcServoAxes::LoadSettings()
{
    loadTuning(context_, sectionName_, tuningTable());
}

void DcServoAxes::SaveSettings()
{
    saveTuning(context_, sectionName_, tuningTable());
}

void DcServoAxes::Setup()
{
    const TuningTable table = tuningTable();
    runComponentSetup(
        context_, tuningForm("MDCAxesSetup_dialog", "DC Axes Setup", 124, table),
        [this] { SaveSettings(); }, [this] { LoadSettings(); });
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

Rx20Axes::Rx20Axes(MachineContext &context)
    : DcServoAxes(context, "MDCAxesRX20", {512, false, 1024, 40, 40, 300, 4000})
{
}

Rx60Axes::Rx60Axes(MachineContext &context)
    : DcServoAxes(context, "RX60", {2867.2, true, 4096, 20, 20, 600, 1000})
{
}

} // namespace ruvize
