#include "wizards/accepted_values.h"

#include "interpreter/motion_executor.h"
#include "interpreter/pocket_cycle.h"
#include "wizards/contour_passes.h"

#include <cmath>

namespace ruvize {

namespace {

// The cycles' clearances, in millimetres.
constexpr double kMillimetreClearance = 2.0;
constexpr double kInchClearance = 2.54;

} // namespace

bool feedAccepted(double shownFeed, const WizardUnits &units)
{
    const double feed = units.readBack(shownFeed);
    return feed >= MotionExecutor::kMinimumFeedDefault &&
           feed <= MotionExecutor::kMaximumFeedDefault;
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
