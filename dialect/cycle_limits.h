#pragma once

#include "nc/vocabulary.h"

// The limits of the G-code dialect that both the interpreter, which enforces them, and the
// wizards, which propose only values a run accepts, must agree on.
namespace ruvize::dialect {

// The feed rates a run accepts unless the machine sets its own range, in millimetres per
// minute.
inline constexpr double kMinimumFeed = 1.0;
inline constexpr double kMaximumFeed = 10000.0;

// The most depth levels one pocket may take.
inline constexpr double kMaximumPocketLevels = 10000.0;

// The clearance a pecking cycle (G73, G83) keeps above the bottom it reached, in millimetres:
// 2 mm, or 0.1 inch in inch programs. The depth per feed cycle must be more than
// kPeckGainFactor times it, or a peck would not go deeper than its retract.
constexpr double peckClearance(Units units)
{
    return units == Units::Inches ? 2.54 : 2.0;
}
inline constexpr double kPeckGainFactor = 1.1;

} // namespace ruvize::dialect
