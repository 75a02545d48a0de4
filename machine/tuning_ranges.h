#pragma once

#include "machine/dc_board.h"

namespace ruvize {

// What a tuning value may be: from `low` to `high`, both included. One range serves both ways a
// value comes in: read from zezerizo.ini and typed in a setup dialog.
struct TuningRange {
    double low;
    double high;
};

// The following-error limit above which the trip would no longer stop a runaway slide before
// its hard stop (program units).
inline constexpr double kMostFollowingLimit = 50.0;

// Lower ends keep every wait finite and every division sound: a count per unit, a rate, a feed,
// an acceleration or a divisor near 0 would make a move or a loop that never ends. Upper ends
// keep a value inside what its field and the drives can take (a DAC command, a 16-bit count).
namespace tuningrange {

inline constexpr TuningRange kTravel{0.0, 10000.0};
inline constexpr TuningRange kCountsPerUnit{1.0, 1e6};
inline constexpr TuningRange kVoltage{0.0, double(dcboard::kDacLimit)};
inline constexpr TuningRange kRapidFeedRate{10.0, 1e6};
inline constexpr TuningRange kGain{0.0, 1e6};
inline constexpr TuningRange kDivisor{0.01, 1e9};
inline constexpr TuningRange kAcceleration{1000.0, 1e9};
inline constexpr TuningRange kIndexPulse{0.0, 1000.0};
inline constexpr TuningRange kFollowingLimit{0.01, kMostFollowingLimit};
inline constexpr TuningRange kCountsPerRevolution{1.0, 1e7};
inline constexpr TuningRange kSpeedTolerance{1.0, 32767.0};
inline constexpr TuningRange kMaxRpm{1.0, 1e6};
// The turret sits below the index mark: its heights are Z coordinates of the travel.
inline constexpr TuningRange kToolChangeHeight{-10000.0, 0.0};
inline constexpr TuningRange kToolChangeFeed{10.0, 1e6};
inline constexpr TuningRange kMechanismTimeout{100.0, 32767.0};

} // namespace tuningrange
} // namespace ruvize
