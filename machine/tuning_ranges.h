#pragma once

#include <string_view>

namespace ruvize {

// What a tuning value may be: from `low` to `high`, both included.
struct TuningRange {
    double low;
    double high;
};

// The range of every tuning key of every component (the DC axes, the DC spindle, the turret),
// one table for both ways a value comes in: read from zezerizo.ini and typed in a setup dialog.
// A key missing from the table is a fault of the program: std::logic_error.
const TuningRange &tuningRange(std::string_view key);

// The following-error limit above which the trip would no longer stop a runaway slide before
// its hard stop (program units).
inline constexpr double kMostFollowingLimit = 50.0;

} // namespace ruvize
