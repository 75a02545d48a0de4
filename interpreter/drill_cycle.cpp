/*
 * Turns one hole into rapid, feed, dwell and spindle calls on a sink, and returns the resulting
 * programmed position or an error text. Peck count and step size are checked before the first
 * move. Every accepted hole is then approached through the initial and retract levels before the
 * sequence of its own code runs.
 */
#include "interpreter/drill_cycle.h"
#include "dialect/cycle_limits.h"

#include <algorithm>
#include <cmath>

namespace ruvize {

namespace {

// A hole deeper than this many pecks is a typing error; refusing it keeps the run from
// grinding through millions of moves.
constexpr double maximumPecks = 100000.0;

void peck(const DrillHole &hole, ToolPathSink &sink)
{
    const PathPoint atRetract{hole.x, hole.y, hole.retract};
    // With retract 2, bottom -10, shift 5 and clearance 2 the feeds end at -3, -6, -9 and -10:
    // each pass starts 2 above the last cut, so it gains 3.
    double depth = hole.retract;
    while (!sink.stopped()) {
        const double next = depth - hole.shift;
        // The last peck is cut short at the bottom, so the hole is never drilled too deep.
        if (next <= hole.bottom) {
            sink.feedTo({hole.x, hole.y, hole.bottom});
            sink.rapidTo(atRetract);
            return;
        }
        sink.feedTo({hole.x, hole.y, next});
        // G73 lifts by the clearance only, at feed; G83 leaves the hole up to R and returns in
        // rapid to just above the cut.
        if (hole.code == 73) {
            sink.feedTo({hole.x, hole.y, next + hole.clearance});
        } else {
            sink.feedTo(atRetract);
            sink.rapidTo({hole.x, hole.y, next + hole.clearance});
        }
        depth = next + hole.clearance;
    }
}

} // namespace

bool isDrillingCycle(int code)
{
    switch (code) {
    case 73:
    case 76:
    case 81:
    case 82:
    case 83:
    case 84:
    case 85:
    case 86:
    case 89:
        return true;
    default:
        return false;
    }
}

CycleEnd drillHole(const DrillHole &hole, ToolPathSink &sink)
{
    const PathPoint atRetract{hole.x, hole.y, hole.retract};
    const PathPoint atBottom{hole.x, hole.y, hole.bottom};
    const PathPoint atInitial{hole.x, hole.y, hole.initialLevel};
    const bool pecking = hole.code == 73 || hole.code == 83;
    const double gain = hole.shift - hole.clearance;
    if (pecking && dialect::kPeckGainFactor * hole.clearance <= hole.shift) {
        if ((hole.retract - hole.bottom) / gain > maximumPecks)
            return {atRetract, tooManyPecksMessage};
        // The larger Z magnitude counts because doubles lose fine steps as values grow; a gain
        // lost in rounding would keep the peck loop at one depth.
        if (!stepResolves(gain, std::max(std::fabs(hole.retract), std::fabs(hole.bottom))))
            return {atRetract, cycleStepMessage};
    }

    // X and Y are reached at the initial level, so the second rapid changes only Z.
    sink.rapidTo(atInitial);
    sink.rapidTo(atRetract);
    switch (hole.code) {
    case 81:
        sink.feedTo(atBottom);
        sink.rapidTo(atRetract);
        return {atRetract};
    case 82:
        sink.feedTo(atBottom);
        sink.dwell(hole.dwellSeconds);
        sink.rapidTo(atRetract);
        return {atRetract};
    case 85:
        sink.feedTo(atBottom);
        sink.feedTo(atRetract);
        return {atRetract};
    case 89:
        sink.feedTo(atBottom);
        sink.dwell(hole.dwellSeconds);
        sink.feedTo(atRetract);
        return {atRetract};
    case 86:
        sink.feedTo(atBottom);
        sink.spindleOff();
        sink.rapidTo(atRetract);
        return {atRetract};
    case 84:
        sink.feedTo(atBottom);
        sink.spindleReverse();
        // The tool feeds out with the spindle reversed; the second reversal restores the direction
        // once it is back at the initial level.
        sink.feedTo(atRetract);
        sink.rapidTo(atInitial);
        sink.spindleReverse();
        return {atInitial};
    case 76:
        sink.feedTo(atBottom);
        // The tool moves off by Q in +X before the rapid climb, and returns to the hole centre
        // only above R.
        sink.feedTo({hole.x + hole.shift, hole.y, hole.bottom});
        sink.rapidTo({hole.x + hole.shift, hole.y, hole.retract});
        sink.rapidTo(atInitial);
        return {atInitial};
    case 73:
    case 83:
        if (dialect::kPeckGainFactor * hole.clearance > hole.shift)
            return {atRetract, qTooSmallMessage};
        peck(hole, sink);
        return {atRetract};
    default:
        return {atRetract};
    }
}

} // namespace ruvize
