/*
 * Decides whether numbers from the wizard dialogs are ones the run will take, and proposes numbers
 * that are. The feed, peck and pocket checks pass a value through readBack, to judge it as the
 * program line will carry it, and compare the result with the limits in dialect. The proposals
 * reuse the feed and peck checks: a converted value that passes is kept unrounded, otherwise
 * nearestAccepted searches in steps of the last decimal, starting from the limit.
 */
#include "wizards/accepted_values.h"

#include "dialect/cycle_limits.h"
#include "wizards/contour_passes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace ruvize {

namespace {

// The first number in the line's decimals at or beyond `from`, going up (direction 1) or down
// (-1), that is accepted. Numbers in decimals are not exact in binary: the check, not the
// arithmetic, decides, and a step or two more is all that rounding can need.
double nearestAccepted(double from, int direction, const WizardUnits &units,
                       const std::function<bool(double)> &accepted)
{
    const double step = std::pow(10.0, -units.decimals);
    // At three decimals 0.03937 becomes 0.040 going up and 0.039 going down.
    double value = (direction > 0 ? std::ceil(from / step) : std::floor(from / step)) * step;
    for (int tries = 0; tries < 3 && !accepted(value); ++tries)
        value += direction * step;
    return value;
}

} // namespace

bool feedAccepted(double shownFeed, const WizardUnits &units)
{
    const double feed = units.readBack(shownFeed);
    return feed >= dialect::kMinimumFeed && feed <= dialect::kMaximumFeed;
}

double proposedFeed(double millimetresPerMinute, double largestShown, const WizardUnits &units)
{
    const double shown = millimetresPerMinute * units.factor;
    const auto accepted = [&units](double value) { return feedAccepted(value, units); };
    if (shown <= largestShown && accepted(shown))
        return shown;
    if (units.readBack(shown) < dialect::kMinimumFeed)
        return nearestAccepted(dialect::kMinimumFeed * units.factor, 1, units, accepted);
    // The search starts at the lower of the two limits: a shown feed of 800 in a field that ends
    // at 500 starts at 500 if the run allows more.
    return nearestAccepted(std::min(largestShown, dialect::kMaximumFeed * units.factor), -1, units,
                           accepted);
}

bool peckAccepted(double shownDepth, const WizardUnits &units)
{
    const double clearance =
        dialect::peckClearance(units.inches ? Units::Inches : Units::Millimetres);
    return dialect::kPeckGainFactor * clearance <= units.readBack(shownDepth);
}

bool pocketLevelsAccepted(double initialDepth, double finalDepth, double depthPerPass,
                          const WizardUnits &units)
{
    const double perPass = units.readBack(depthPerPass * units.factor);
    // A zero, negative or NaN depth per pass gives no count of levels, so it passes here and never
    // reaches the division.
    if (!(perPass > 0.0))
        return true;
    const double span =
        units.readBack(initialDepth * units.factor) - units.readBack(finalDepth * units.factor);
    // From 0 to -10 at 0.5 per pass this is 10 / 0.5 = 20 levels. A final depth above the initial
    // one gives a negative number and passes.
    return span / perPass <= dialect::kMaximumPocketLevels;
}

double proposedPeck(double millimetres, const WizardUnits &units)
{
    const double shown = millimetres * units.factor;
    const auto accepted = [&units](double value) { return peckAccepted(value, units); };
    if (accepted(shown))
        return shown;
    const double clearance =
        dialect::peckClearance(units.inches ? Units::Inches : Units::Millimetres);
    return nearestAccepted(dialect::kPeckGainFactor * clearance * units.factor, 1, units, accepted);
}

int contourPassCount(double initialDepth, double finalDepth, double depthPerPass)
{
    ContourPasses passes(initialDepth, finalDepth, depthPerPass);
    int count = 0;
    // Counting stops one past the limit, so a result of 1001 means too many passes, not exactly
    // that many, and a tiny depth per pass cannot keep the loop busy.
    while (passes.next() && count <= kMaximumContourPasses)
        ++count;
    return count;
}

} // namespace ruvize
