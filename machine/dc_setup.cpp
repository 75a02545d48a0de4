/*
 * Moves the tuned values of the DC axes and the DC spindle between their members, the settings
 * section named by sectionName_ and a setup dialog. Each Setup lists its values as rows of fields
 * and hands the form to runComponentSetup with two callbacks, one that saves the members and one
 * that loads them again. The key text in a form row and in the matching save is the same, so the
 * two have to change together.
 */
#include "machine/component_setup.h"
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "settings/settings.h"

namespace ruvize {
namespace {

constexpr const char *kTravel[3] = {"xmaxtravel", "ymaxtravel", "zmaxtravel"};
constexpr const char *kCounts[3] = {"xcounts", "ycounts", "zcounts"};
// Indexed [axis][level]. Jog levels 1 to 3 select columns 0 to 2, so a jog of X at level 2 runs on
// xvolts[1], the value in the Feedx4 row.
constexpr const char *kVolts[3][3] = {{"xvolts[0]", "xvolts[1]", "xvolts[2]"},
                                      {"yvolts[0]", "yvolts[1]", "yvolts[2]"},
                                      {"zvolts[0]", "zvolts[1]", "zvolts[2]"}};

} // namespace

void DcServoAxes::SaveSettings() const
{
    const Settings &settings = context_.settings;
    for (int axis = 0; axis < 3; ++axis)
        settings.writeSetting(sectionName_, kTravel[axis], maxTravel[axis]);
    for (int axis = 0; axis < 3; ++axis)
        settings.writeSetting(sectionName_, kCounts[axis], countsPerUnit[axis]);
    // Levels run outside and axes inside, so the writes go xvolts[0], yvolts[0], zvolts[0], then
    // xvolts[1] and so on.
    for (int level = 0; level < 3; ++level)
        for (int axis = 0; axis < 3; ++axis)
            settings.writeSetting(sectionName_, kVolts[axis][level], jogLevelVoltage[axis][level]);
    settings.writeSetting(sectionName_, "rapidfeedrate", rapidFeedRate);
    // holdAxis drives with this voltage when it pulls a drifted axis back; a held jog takes its
    // voltage from jogLevelVoltage instead.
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
    // Gives the three fields consecutive ids: a first id of 103 yields 103, 104 and 105. The
    // references to arrays of three make the compiler reject a table of another length.
    auto xyz = [](int firstId, double(&values)[3], const char *const(&keys)[3]) {
        return std::vector<SetupValue>{tuningField(firstId, values[0], keys[0]),
                                       tuningField(firstId + 1, values[1], keys[1]),
                                       tuningField(firstId + 2, values[2], keys[2])};
    };
    // The voltages of one level lie in different rows of jogLevelVoltage, so they cannot be passed
    // to xyz as one array.
    auto xyzVolts = [&](int firstId, int level) {
        return std::vector<SetupValue>{
            tuningField(firstId, jogLevelVoltage[0][level], kVolts[0][level]),
            tuningField(firstId + 1, jogLevelVoltage[1][level], kVolts[1][level]),
            tuningField(firstId + 2, jogLevelVoltage[2][level], kVolts[2][level])};
    };
    const std::string voltages = "Manual page voltage counts";
    SetupForm form{"MDCAxesSetup_dialog", "DC Axes Setup", 124, {}};
    // The ids run without a gap from 100 to 123, so a row's first id depends on the fields before
    // it: Rapid starts at 112 because the four rows above it take twelve.
    form.rows = {
        {"Travel", xyz(100, maxTravel, kTravel), ""},
        {"Counts per mm", xyz(103, countsPerUnit, kCounts), ""},
        {"Feed", xyzVolts(106, 0), voltages},
        {"Feedx4", xyzVolts(109, 1), voltages},
        {"Rapid", xyzVolts(112, 2), voltages},
        {"Programmed rapid rate", {tuningField(115, rapidFeedRate, "rapidfeedrate")}, ""},
        {"Programmed acceleration", {tuningField(116, acceleration, "acceleration")}, ""},
        {"Jog voltage", {tuningField(117, jogVoltage, "jog_volt")}, ""},
        {"Medium voltage", {tuningField(118, mediumVoltage, "medium_volt")}, ""},
        {"Home voltage", {tuningField(119, homeVoltage, "home_volt")}, ""},
        {"PID Gain", {tuningField(120, loopGain, "turn_gain")}, ""},
        {"PID A", {tuningField(121, loopIntegralDivisor, "turn_a")}, ""},
        {"Min index pulse", {tuningField(122, minIndexPulse, "minindexpulse")}, ""},
        {"Max index pulse", {tuningField(123, maxIndexPulse, "maxindexpulse")}, ""},
    };
    // Both callbacks capture this, so the axes object has to live for as long as they can be
    // called.
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

void DcSpindle::SaveSettings() const
{
    const Settings &settings = context_.settings;
    settings.writeSetting(sectionName_, "countsperrev", countsPerRevolution);
    settings.writeSetting(sectionName_, "spindlerror", speedTolerance);
    settings.writeSetting(sectionName_, "maxrpm", maxRpm);
    // The two PID values tune HoldPosition; SetSpeed trims with its own shrinking steps and uses
    // neither.
    settings.writeSetting(sectionName_, "pidgain", holdGain);
    settings.writeSetting(sectionName_, "pida", holdDivisor);
}

void DcSpindle::Setup()
{
    SetupForm form{"MDCSpindleSetup_dialog", "DC spindle setup", 100, {}};
    form.rows = {
        {"Counts per rev", {tuningField(101, countsPerRevolution, "countsperrev")}, ""},
        {"Spindle error", {tuningField(102, speedTolerance, "spindlerror")}, ""},
        {"Maximum RPM", {tuningField(103, maxRpm, "maxrpm")}, ""},
        {"PID Gain", {tuningField(104, holdGain, "pidgain")}, ""},
        {"PID A", {tuningField(105, holdDivisor, "pida")}, ""},
    };
    runComponentSetup(
        context_, form, [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

} // namespace ruvize
