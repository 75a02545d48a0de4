#include "machine/component_setup.h"
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "settings/settings.h"

namespace ruvize {
namespace {

constexpr double kSmallestCounts = 0.001;
constexpr double kLargestCounts = 1000000.0;
constexpr double kLargestVoltage = 2047.0;
constexpr double kLargestTravel = 100000.0;
constexpr double kSmallestPositive = 0.001;

} // namespace

void DcServoAxes::SaveSettings() const
{
    static constexpr const char *kTravel[3] = {"xmaxtravel", "ymaxtravel", "zmaxtravel"};
    static constexpr const char *kCounts[3] = {"xcounts", "ycounts", "zcounts"};
    static constexpr const char *kVolts[3][3] = {{"xvolts[0]", "xvolts[1]", "xvolts[2]"},
                                                 {"yvolts[0]", "yvolts[1]", "yvolts[2]"},
                                                 {"zvolts[0]", "zvolts[1]", "zvolts[2]"}};
    for (int axis = 0; axis < 3; ++axis)
        writeSetting(sectionName_, kTravel[axis], maxTravel[axis]);
    for (int axis = 0; axis < 3; ++axis)
        writeSetting(sectionName_, kCounts[axis], countsPerUnit[axis]);
    for (int level = 0; level < 3; ++level)
        for (int axis = 0; axis < 3; ++axis)
            writeSetting(sectionName_, kVolts[axis][level], jogLevelVoltage[axis][level]);
    writeSetting(sectionName_, "rapidfeedrate", rapidFeedRate);
    writeSetting(sectionName_, "jog_volt", jogVoltage);
    writeSetting(sectionName_, "medium_volt", mediumVoltage);
    writeSetting(sectionName_, "home_volt", homeVoltage);
    writeSetting(sectionName_, "turn_gain", loopGain);
    writeSetting(sectionName_, "turn_a", loopIntegralDivisor);
    writeSetting(sectionName_, "acceleration", acceleration);
    writeSetting(sectionName_, "minindexpulse", minIndexPulse);
    writeSetting(sectionName_, "maxindexpulse", maxIndexPulse);
}

void DcServoAxes::Setup()
{
    // The ranges the stored values are held to when they are read back.
    auto real = [](int id, double &value, double minimum, double maximum) {
        return SetupValue{id, &value, nullptr, minimum, maximum};
    };
    auto volts = [](int id, std::int16_t &value) {
        return SetupValue{id, nullptr, &value, 0.0, kLargestVoltage};
    };
    auto travel = [&](int id, double &value) { return real(id, value, 0.0, kLargestTravel); };
    // Positions are counts divided by these.
    auto counts = [&](int id, double &value) {
        return real(id, value, kSmallestCounts, kLargestCounts);
    };
    auto xyzVolts = [&](int firstId, int level) {
        return std::vector<SetupValue>{volts(firstId, jogLevelVoltage[0][level]),
                                       volts(firstId + 1, jogLevelVoltage[1][level]),
                                       volts(firstId + 2, jogLevelVoltage[2][level])};
    };
    const std::string voltages = "Manual page voltage counts";
    SetupForm form{"MDCAxesSetup_dialog", "DC Axes Setup", 124, {}};
    form.rows = {
        {"Soft limits ",
         {travel(100, maxTravel[0]), travel(101, maxTravel[1]), travel(102, maxTravel[2])},
         ""},
        {"Counts per mm",
         {counts(103, countsPerUnit[0]), counts(104, countsPerUnit[1]),
          counts(105, countsPerUnit[2])},
         ""},
        {"Feed", xyzVolts(106, 0), voltages},
        {"Feedx4", xyzVolts(109, 1), voltages},
        {"Rapid", xyzVolts(112, 2), voltages},
        {"Programmed rapid rate", {real(115, rapidFeedRate, kSmallestPositive, 1e6)}, ""},
        {"Programmed acceleration", {real(116, acceleration, kSmallestPositive, 1e12)}, ""},
        {"Jog voltage", {volts(117, jogVoltage)}, ""},
        {"Medium voltage", {volts(118, mediumVoltage)}, ""},
        {"Home voltage", {volts(119, homeVoltage)}, ""},
        {"PID Gain", {real(120, loopGain, 0.0, 1e6)}, ""},
        {"PID A", {real(121, loopIntegralDivisor, kSmallestPositive, 1e9)}, ""},
        {"Min index pulse", {real(122, minIndexPulse, 0.0, 1e6)}, ""},
        {"Max index pulse", {real(123, maxIndexPulse, 0.0, 1e6)}, ""},
    };
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

void DcSpindle::SaveSettings() const
{
    writeSetting(sectionName_, "countsperrev", countsPerRevolution);
    writeSetting(sectionName_, "spindlerror", speedTolerance);
    writeSetting(sectionName_, "maxrpm", maxRpm);
    writeSetting(sectionName_, "pidgain", holdGain);
    writeSetting(sectionName_, "pida", holdDivisor);
}

void DcSpindle::Setup()
{
    SetupForm form{"MDCSpindleSetup_dialog", "DC spindle setup", 100, {}};
    form.rows = {
        // Speeds are divided by it.
        {"Counts per rev", {{101, &countsPerRevolution, nullptr, 0.001, 1000000.0}}, ""},
        {"Spindle error", {{102, nullptr, &speedTolerance}}, ""},
        {"Maximum RPM", {{103, &maxRpm, nullptr}}, ""},
        {"PID Gain", {{104, &holdGain, nullptr}}, ""},
        {"PID A", {{105, &holdDivisor, nullptr}}, ""},
    };
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

} // namespace ruvize
