#include "stock/stock_simulation.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/program_access.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

// Less than this is rounding in the map, not material.
constexpr double kSmallestVolume = 1e-3; // cubic millimetres
// The floor of a pocket cut to the stock's bottom is not below it.
constexpr double kBelowBottomTolerance = 1e-3; // millimetres
// An arc of a huge radius would otherwise ask for millions of chords.
constexpr double kMostChords = 100000.0;

double distance(const Point3 &a, const Point3 &b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                     (b.z - a.z) * (b.z - a.z));
}

} // namespace

StockSimulation::StockSimulation(const StockBounds &box, double resolution,
                                 const ProgramAccess &program, const MachineTiming &timing,
                                 unsigned helpers)
    : map_(box, resolution), pool_(helpers), stockCut_(map_, pool_), program_(program),
      jobTime_(timing)
{
    queued_.reserve(StockCut::kBatchSize);
    chordSagitta_ = std::min(map_.cellWidth(), map_.cellDepth()) / 4.0;
}

void StockSimulation::positionSet(const Point3 &position)
{
    position_ = position;
}

void StockSimulation::rapidMoved(const Point3 &end)
{
    const double length = distance(position_, end);
    rapidLength_ += length;
    jobTime_.rapid(length);
    cut(position_, end, true, currentLine());
    position_ = end;
}

void StockSimulation::fedTo(const Point3 &end, double feed)
{
    const double length = distance(position_, end);
    feedLength_ += length;
    jobTime_.straight(length, feed);
    cut(position_, end, false, currentLine());
    position_ = end;
}

void StockSimulation::arcMoved(Plane plane, const Point3 &centre, double startAngle,
                               double endAngle, double radius, double feed)
{
    circularMove({plane, centre, startAngle, endAngle, radius, centre[axesOf(plane).normal]}, feed);
}

void StockSimulation::helixMoved(Plane plane, const Point3 &centre, double startAngle,
                                 double endAngle, double radius, double endNormal, double feed)
{
    circularMove({plane, centre, startAngle, endAngle, radius, endNormal}, feed);
}

void StockSimulation::circularMove(const CircularMove &move, double feed)
{
    const double sweep = std::fabs(move.endAngle - move.startAngle);
    const double r = std::fabs(move.radius);
    // A helix rises along its turn: the feed applies along that path.
    const double rise = move.endNormal - move.centre[axesOf(move.plane).normal];
    const double length = std::hypot(sweep * r, rise);
    feedLength_ += length;
    if (move.plane == Plane::XY) {
        jobTime_.arc(length, feed);
    } else {
        // The axes run an arc out of the XY plane as straight chords of a hundredth of a
        // millimetre's error, each ramped like any straight move.
        constexpr double kMachineChordError = 0.01;
        const double step = r > kMachineChordError
                                ? 4.0 * std::asin(std::sqrt(kMachineChordError / (2.0 * r)))
                                : sweep;
        const double chords = std::clamp(std::ceil(sweep / step), 1.0, kMostChords);
        jobTime_.straight(length / chords, feed, static_cast<long>(chords));
    }
    // The tip is never lower than this on the path: above all material, it cuts nothing.
    const double lowest =
        move.plane == Plane::XY ? std::min(move.centre.z, move.endNormal) : move.centre.z - r;
    if (lowest >= map_.top()) {
        position_ = move.at(move.endAngle);
        return;
    }
    // Chords with a sagitta below a quarter cell: r (1 - cos(step / 2)) = sagitta.
    double chords = 1.0;
    if (r > chordSagitta_) {
        const double step = 2.0 * std::acos(1.0 - chordSagitta_ / r);
        chords = std::clamp(std::ceil(sweep / step), 1.0, kMostChords);
    }
    const std::size_t line = currentLine();
    const auto count = static_cast<long>(chords);
    for (long i = 1; i <= count; ++i) {
        const double angle = move.startAngle + (move.endAngle - move.startAngle) *
                                                   static_cast<double>(i) /
                                                   static_cast<double>(count);
        const Point3 point = move.at(angle);
        cut(position_, point, false, line);
        position_ = point;
    }
}

void StockSimulation::dwelled(double seconds)
{
    jobTime_.dwell(seconds);
}

void StockSimulation::toolChanged(const ToolSelection &tool)
{
    jobTime_.toolChange(tool_ == 0);
    tool_ = tool.tool;
    cutter_ = Cutter::of(program_.tool(tool.tool));
}

void StockSimulation::spindleSwitched(int direction, int)
{
    spindleOn_ = direction != 0;
}

void StockSimulation::checkDepth(const Point3 &from, const Point3 &to, std::size_t line)
{
    // A move that only rises leaves the depth the move before it reached, already reported.
    if (to.z > from.z)
        return;
    const double below = map_.box().zmin - to.z;
    if (below > kBelowBottomTolerance)
        warnings_.add({line, CutWarningKind::BelowStock, below, 0, to.x, to.y});
}

void StockSimulation::cut(const Point3 &from, const Point3 &to, bool rapid, std::size_t line)
{
    checkDepth(from, to, line);
    // The tool is nowhere lower than its tip: above the highest material it cuts nothing.
    if (std::min(from.z, to.z) >= map_.top())
        return;
    const Cutter cutter = cutter_ ? *cutter_ : Cutter::needle(map_.cellWidth(), map_.cellDepth());
    queued_.push_back({line, rapid, !spindleOn_ && !rapid, !cutter_, tool_});
    if (stockCut_.add({from, to, cutter}))
        flush();
}

// Each warning marks where the move's cut has its centre.
void StockSimulation::warnAbout(const Queued &move, const MoveCut &cut)
{
    if (move.undefinedTool)
        warnings_.add(
            {move.line, CutWarningKind::UndefinedTool, cut.volume, move.tool, cut.x, cut.y});
    if (move.rapid)
        warnings_.add({move.line, CutWarningKind::RapidCut, cut.volume, 0, cut.x, cut.y});
    else if (move.spindleStopped)
        warnings_.add({move.line, CutWarningKind::SpindleStopped, cut.volume, 0, cut.x, cut.y});
}

void StockSimulation::flush()
{
    const std::span<const MoveCut> cuts = stockCut_.flush();
    for (std::size_t i = 0; i < cuts.size(); ++i) {
        removedVolume_ += cuts[i].volume;
        if (cuts[i].volume > kSmallestVolume)
            warnAbout(queued_[i], cuts[i]);
    }
    queued_.clear();
}

} // namespace ruvize
