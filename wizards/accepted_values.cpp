#include "wizards/accepted_values.h"

#include "wizards/contour_passes.h"

#include <cmath>

namespace ruvize {

namespace {

// The executor's feed limits and the cycles' bounds, in millimetres.
constexpr double kMinimumFeed = 1.0;
constexpr double kMaximumFeed = 10000.0;
constexpr double kMillimetreClearance = 2.0;
constexpr double kInchClearance = 2.54;
constexpr double kMaximumPocketLevels = 10000.0;

} // namespace

bool feedAccepted(double shownFeed, const WizardUnits &units)
{
    const double feed = units.readBack(shownFeed);
    return feed >= kMinimumFeed && feed <= kMaximumFeed;
}

bool peckAccepted(double shownDepth, const WizardUnits &units)
{
    const double clearance = units.inches ? kInchClearance : kMillimetreClearance;
    return 1.1 * clearance <= units.readBack(shownDepth);
}

bool pocketLevelsAccepted(double initialDepth, double finalDepth, double depthPerPass,
                          const WizardUnits &units)
{
    const double perPass = units.readBack(depthPerPass * units.factor);
    if (!(perPass > 0.0))
        return true;
    const double span =
        units.readBack(initialDepth * units.factor) - units.readBack(finalDepth * units.factor);
    return span / perPass <= kMaximumPocketLevels;
}

int contourPassCount(double initialDepth, double finalDepth, double depthPerPass)
{
    ContourPasses passes(initialDepth, finalDepth, depthPerPass);
    int count = 0;
    while (passes.next() && count <= kMaximumContourPasses)
        ++count;
    return count;
}

} // namespace ruvize
