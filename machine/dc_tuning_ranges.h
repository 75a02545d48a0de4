#pragma once

#include "machine/dc_board.h"
#include "machine/tuning_setting.h"

namespace ruvize::dctuning {

// What the DC drives can take, one table for both ways a value comes in: read from
// zezerizo.ini and typed in a setup dialog.

// Axes.
inline constexpr TuningRange kTravel{0.0, 100000.0};
// Positions are counts divided by these, and count positions are 32-bit.
inline constexpr TuningRange kCountsPerUnit{0.0, 1e6, true};
inline constexpr TuningRange kVoltage{0.0, double(dcboard::kDacLimit)};
inline constexpr TuningRange kRapidFeedRate{0.0, 1e6, true};
inline constexpr TuningRange kLoopGain{0.0, 1e6};
inline constexpr TuningRange kIntegralDivisor{0.0, 1e9, true};
inline constexpr TuningRange kAcceleration{0.0, 1e12, true};
inline constexpr TuningRange kIndexPulse{0.0, 1e6};
// Beyond this the following-error trip would no longer stop a runaway before the hard stop.
inline constexpr double kMostFollowing = 50.0;
inline constexpr TuningRange kFollowingLimit{0.01, kMostFollowing};

// Spindle: the tolerance is a 16-bit field, the others divide or scale the DAC command.
inline constexpr TuningRange kCountsPerRevolution{0.0, 1e7, true};
inline constexpr TuningRange kSpeedTolerance{0.0, 32767.0};
inline constexpr TuningRange kMaxRpm{0.0, 1e6, true};
inline constexpr TuningRange kHoldGain{0.0, 1e6};
inline constexpr TuningRange kHoldDivisor{0.0, 1e9, true};

} // namespace ruvize::dctuning
