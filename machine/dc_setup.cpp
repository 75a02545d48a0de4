#include "machine/component_setup.h"
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "settings/settings.h"

namespace ruvize {
namespace {

constexpr double kSmallestCounts = 0.001;
constexpr double kLargestCounts = 1000000.0;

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
    auto real = [](int id, double &value) { return SetupValue{id, &value, nullptr}; };
    auto integer = [](int id, std::int16_t &value) { return SetupValue{id, nullptr, &value}; };
    // Positions are counts divided by these.
    auto counts = [](int id, double &value) {
        return SetupValue{id, &value, nullptr, kSmallestCounts, kLargestCounts};
    };
    auto xyzVolts = [&](int firstId, int level) {
        return std::vector<SetupValue>{integer(firstId, jogLevelVoltage[0][level]),
                                       integer(firstId + 1, jogLevelVoltage[1][level]),
                                       integer(firstId + 2, jogLevelVoltage[2][level])};
    };
    const std::string voltages = "Manual page voltage counts";
    SetupForm form{"MDCAxesSetup_dialog", "DC Axes Setup", 124, {}};
    form.rows = {
        {"Soft limits ",
         {real(100, maxTravel[0]), real(101, maxTravel[1]), real(102, maxTravel[2])},
         ""},
        {"Counts per mm",
         {counts(103, countsPerUnit[0]), counts(104, countsPerUnit[1]),
          counts(105, countsPerUnit[2])},
         ""},
        {"Feed", xyzVolts(106, 0), voltages},
        {"Feedx4", xyzVolts(109, 1), voltages},
        {"Rapid", xyzVolts(112, 2), voltages},
        {"Programmed rapid rate", {real(115, rapidFeedRate)}, ""},
        {"Programmed acceleration", {real(116, acceleration)}, ""},
        {"Jog voltage", {integer(117, jogVoltage)}, ""},
        {"Medium voltage", {integer(118, mediumVoltage)}, ""},
        {"Home voltage", {integer(119, homeVoltage)}, ""},
        {"PID Gain", {real(120, loopGain)}, ""},
        {"PID A", {real(121, loopIntegralDivisor)}, ""},
        {"Min index pulse", {real(122, minIndexPulse)}, ""},
        {"Max index pulse", {real(123, maxIndexPulse)}, ""},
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
