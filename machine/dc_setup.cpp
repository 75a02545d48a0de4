#include "machine/component_setup.h"
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "machine/dc_tuning_ranges.h"
#include "settings/settings.h"

namespace ruvize {
namespace {

// A dialog takes a range that excludes 0 from this value up.
constexpr double kSmallestPositive = 0.001;

// A value typed in a setup dialog is held to the range the stored value is read with.
SetupValue ranged(int id, double &value, TuningRange range)
{
    return {id, &value, nullptr, range.positive ? kSmallestPositive : range.low, range.high};
}
SetupValue ranged(int id, std::int16_t &value, TuningRange range)
{
    return {id, nullptr, &value, range.positive ? kSmallestPositive : range.low, range.high};
}

} // namespace

void DcServoAxes::SaveSettings() const
{
    const Settings &settings = context_.settings;
    static constexpr const char *kTravel[3] = {"xmaxtravel", "ymaxtravel", "zmaxtravel"};
    static constexpr const char *kCounts[3] = {"xcounts", "ycounts", "zcounts"};
    static constexpr const char *kVolts[3][3] = {{"xvolts[0]", "xvolts[1]", "xvolts[2]"},
                                                 {"yvolts[0]", "yvolts[1]", "yvolts[2]"},
                                                 {"zvolts[0]", "zvolts[1]", "zvolts[2]"}};
    for (int axis = 0; axis < 3; ++axis)
        settings.writeSetting(sectionName_, kTravel[axis], maxTravel[axis]);
    for (int axis = 0; axis < 3; ++axis)
        settings.writeSetting(sectionName_, kCounts[axis], countsPerUnit[axis]);
    for (int level = 0; level < 3; ++level)
        for (int axis = 0; axis < 3; ++axis)
            settings.writeSetting(sectionName_, kVolts[axis][level], jogLevelVoltage[axis][level]);
    settings.writeSetting(sectionName_, "rapidfeedrate", rapidFeedRate);
    settings.writeSetting(sectionName_, "jog_volt", jogVoltage);
    settings.writeSetting(sectionName_, "medium_volt", mediumVoltage);
    settings.writeSetting(sectionName_, "home_volt", homeVoltage);
    settings.writeSetting(sectionName_, "turn_gain", loopGain);
    settings.writeSetting(sectionName_, "turn_a", loopIntegralDivisor);
    settings.writeSetting(sectionName_, "acceleration", acceleration);
    settings.writeSetting(sectionName_, "minindexpulse", minIndexPulse);
    settings.writeSetting(sectionName_, "maxindexpulse", maxIndexPulse);
}

void DcServoAxes::Setup()
{
    using namespace dctuning;
    auto xyz = [](int firstId, double(&values)[3], TuningRange range) {
        return std::vector<SetupValue>{ranged(firstId, values[0], range),
                                       ranged(firstId + 1, values[1], range),
                                       ranged(firstId + 2, values[2], range)};
    };
    auto xyzVolts = [&](int firstId, int level) {
        return std::vector<SetupValue>{ranged(firstId, jogLevelVoltage[0][level], kVoltage),
                                       ranged(firstId + 1, jogLevelVoltage[1][level], kVoltage),
                                       ranged(firstId + 2, jogLevelVoltage[2][level], kVoltage)};
    };
    const std::string voltages = "Manual page voltage counts";
    SetupForm form{"MDCAxesSetup_dialog", "DC Axes Setup", 124, {}};
    form.rows = {
        {"Travel", xyz(100, maxTravel, kTravel), ""},
        {"Counts per mm", xyz(103, countsPerUnit, kCountsPerUnit), ""},
        {"Feed", xyzVolts(106, 0), voltages},
        {"Feedx4", xyzVolts(109, 1), voltages},
        {"Rapid", xyzVolts(112, 2), voltages},
        {"Programmed rapid rate", {ranged(115, rapidFeedRate, kRapidFeedRate)}, ""},
        {"Programmed acceleration", {ranged(116, acceleration, kAcceleration)}, ""},
        {"Jog voltage", {ranged(117, jogVoltage, kVoltage)}, ""},
        {"Medium voltage", {ranged(118, mediumVoltage, kVoltage)}, ""},
        {"Home voltage", {ranged(119, homeVoltage, kVoltage)}, ""},
        {"PID Gain", {ranged(120, loopGain, kLoopGain)}, ""},
        {"PID A", {ranged(121, loopIntegralDivisor, kIntegralDivisor)}, ""},
        {"Min index pulse", {ranged(122, minIndexPulse, kIndexPulse)}, ""},
        {"Max index pulse", {ranged(123, maxIndexPulse, kIndexPulse)}, ""},
    };
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

void DcSpindle::SaveSettings() const
{
    const Settings &settings = context_.settings;
    settings.writeSetting(sectionName_, "countsperrev", countsPerRevolution);
    settings.writeSetting(sectionName_, "spindlerror", speedTolerance);
    settings.writeSetting(sectionName_, "maxrpm", maxRpm);
    settings.writeSetting(sectionName_, "pidgain", holdGain);
    settings.writeSetting(sectionName_, "pida", holdDivisor);
}

void DcSpindle::Setup()
{
    using namespace dctuning;
    SetupForm form{"MDCSpindleSetup_dialog", "DC spindle setup", 100, {}};
    form.rows = {
        {"Counts per rev", {ranged(101, countsPerRevolution, kCountsPerRevolution)}, ""},
        {"Spindle error", {ranged(102, speedTolerance, kSpeedTolerance)}, ""},
        {"Maximum RPM", {ranged(103, maxRpm, kMaxRpm)}, ""},
        {"PID Gain", {ranged(104, holdGain, kHoldGain)}, ""},
        {"PID A", {ranged(105, holdDivisor, kHoldDivisor)}, ""},
    };
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

} // namespace ruvize
