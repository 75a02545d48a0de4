#include "machine/tuning_ranges.h"

#include "machine/dc_board.h"

#include <stdexcept>
#include <string>

namespace ruvize {
namespace {

struct RangedKey {
    std::string_view key;
    TuningRange range;
};

// Lower ends keep every wait finite and every division sound: a count per unit, a rate, a feed,
// an acceleration or a divisor near 0 would make a move or a loop that never ends. Upper ends
// keep a value inside what its field and the drives can take (a DAC command, a 16-bit count).
constexpr TuningRange kTravel{0.0, 10000.0};
constexpr TuningRange kCountsPerUnit{1.0, 1e6};
constexpr TuningRange kVoltage{0.0, double(dcboard::kDacLimit)};
constexpr TuningRange kRapidFeedRate{10.0, 1e6};
constexpr TuningRange kGain{0.0, 1e6};
constexpr TuningRange kDivisor{0.01, 1e9};
constexpr TuningRange kAcceleration{1000.0, 1e9};
constexpr TuningRange kIndexPulse{0.0, 1000.0};
constexpr TuningRange kFollowingLimit{0.01, kMostFollowingLimit};
constexpr TuningRange kCountsPerRevolution{1.0, 1e7};
constexpr TuningRange kSpeedTolerance{1.0, 32767.0};
constexpr TuningRange kMaxRpm{1.0, 1e6};
// The turret sits below the index mark: its heights are Z coordinates of the travel.
constexpr TuningRange kToolChangeHeight{-10000.0, 0.0};
constexpr TuningRange kToolChangeFeed{10.0, 1e6};
constexpr TuningRange kMechanismTimeout{100.0, 32767.0};

constexpr RangedKey kTable[] = {
    // DC axes
    {"xmaxtravel", kTravel},
    {"ymaxtravel", kTravel},
    {"zmaxtravel", kTravel},
    {"xcounts", kCountsPerUnit},
    {"ycounts", kCountsPerUnit},
    {"zcounts", kCountsPerUnit},
    {"xvolts[0]", kVoltage},
    {"yvolts[0]", kVoltage},
    {"zvolts[0]", kVoltage},
    {"xvolts[1]", kVoltage},
    {"yvolts[1]", kVoltage},
    {"zvolts[1]", kVoltage},
    {"xvolts[2]", kVoltage},
    {"yvolts[2]", kVoltage},
    {"zvolts[2]", kVoltage},
    {"rapidfeedrate", kRapidFeedRate},
    {"jog_volt", kVoltage},
    {"medium_volt", kVoltage},
    {"home_volt", kVoltage},
    {"turn_gain", kGain},
    {"turn_a", kDivisor},
    {"acceleration", kAcceleration},
    {"minindexpulse", kIndexPulse},
    {"maxindexpulse", kIndexPulse},
    {"xfollowlimit", kFollowingLimit},
    {"yfollowlimit", kFollowingLimit},
    {"zfollowlimit", kFollowingLimit},
    // DC spindle
    {"countsperrev", kCountsPerRevolution},
    {"spindlerror", kSpeedTolerance},
    {"maxrpm", kMaxRpm},
    {"pidgain", kGain},
    {"pida", kDivisor},
    // Turret tool changer
    {"toolz1", kToolChangeHeight},
    {"toolz2", kToolChangeHeight},
    {"zfeed", kToolChangeFeed},
    {"timeout1", kMechanismTimeout},
    {"timeout2", kMechanismTimeout},
    {"timeout3", kMechanismTimeout},
};

} // namespace

const TuningRange &tuningRange(std::string_view key)
{
    for (const RangedKey &entry : kTable) {
        if (entry.key == key)
            return entry.range;
    }
    throw std::logic_error("no range for the tuning key " + std::string(key));
}

} // namespace ruvize
