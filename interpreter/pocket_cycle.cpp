#include "interpreter/pocket_cycle.h"
#include "dialect/cycle_limits.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ruvize {

namespace {

// Loops per level beyond which the pocket is refused: a tool that small for the pocket is a
// typing error, and cutting it would practically never end (levels: dialect::kMaximumPocketLevels).
constexpr double maximumLoops = 10000.0;
constexpr double noTool = 10.0;
constexpr double shortEdge = 0.001;
constexpr double zeroRadius = 0.0001;

// The shrink step of the rectangle along one axis: the extent loses one tool diameter and the
// corner moves half of it inwards; an extent that would change sign collapses onto its middle.
void shrink(double &extent, double &corner, double t)
{
    if (extent > 0.0) {
        extent -= t;
        if (extent < 0.0) {
            corner += (extent + t) / 2.0;
            extent = 0.0;
        } else {
            corner += t / 2.0;
        }
    } else {
        extent += t;
        if (extent > 0.0) {
            corner += (extent - t) / 2.0;
            extent = 0.0;
        } else {
            corner -= t / 2.0;
        }
    }
}

void rectangleLevel(const Pocket &p, double t, double z, ToolPathSink &sink)
{
    const double top = p.start.z;
    double w = p.x - p.start.x;
    double h = p.y - p.start.y;
    double x0 = p.start.x;
    double y0 = p.start.y;
    if (p.compensation != CompensationSide::None) {
        shrink(w, x0, t);
        shrink(h, y0, t);
    }
    sink.rapidTo({x0, y0, top});
    while (!sink.stopped()) {
        sink.setFeed(p.plungeFeed);
        sink.feedTo({x0, y0, z});
        sink.setFeed(p.cuttingFeed);
        if ((p.compensation == CompensationSide::Left && w * h >= 0.0) ||
            (p.compensation != CompensationSide::Left && w * h <= 0.0)) {
            sink.feedTo({x0, y0 + h, z});
            sink.feedTo({x0 + w, y0 + h, z});
            sink.feedTo({x0 + w, y0, z});
        } else {
            sink.feedTo({x0 + w, y0, z});
            sink.feedTo({x0 + w, y0 + h, z});
            sink.feedTo({x0, y0 + h, z});
        }
        sink.feedTo({x0, y0, z});
        if (w == 0.0 || h == 0.0)
            break;
        shrink(w, x0, t);
        shrink(h, y0, t);
    }
    sink.rapidTo({x0, y0, top});
}

void circleLevel(const Pocket &p, double rho, double z, ToolPathSink &sink)
{
    const PlaneVector c{p.x, p.y};
    const PlaneVector out = planeOf(p.start) - c;
    const double r0 = out.length();
    double r = p.compensation != CompensationSide::None ? r0 - rho : r0;
    const auto pointAt = [&](double radius) { return c + out * (radius / r0); };
    const int direction = p.compensation == CompensationSide::Left ? counterClockwise : clockwise;
    PlaneVector at = pointAt(r);
    sink.rapidTo(withZ(at, p.start.z));
    while (!sink.stopped()) {
        sink.setFeed(p.plungeFeed);
        sink.feedTo(withZ(at, z));
        sink.setFeed(p.cuttingFeed);
        // A loop of no radius has no direction to start from: the plunge alone clears it.
        if (r >= zeroRadius)
            sink.arcByVectors(direction, withZ(c, z), at - c, at - c, z);
        if (r < rho)
            break;
        r -= rho;
        at = pointAt(r);
    }
    sink.rapidTo(withZ(at, p.start.z));
}

struct Triangle {
    PlaneVector v[3];
};

double distanceToLine(PlaneVector p, PlaneVector a, PlaneVector b)
{
    const PlaneVector d = b - a;
    const double length = d.length();
    if (length < shortEdge)
        return (p - a).length();
    return std::abs(d.cross(p - a)) / length;
}

// Whether some vertex is nearer than `limit` to its opposite side.
bool narrowerThan(const Triangle &t, double limit)
{
    for (int k = 0; k < 3; ++k)
        if (distanceToLine(t.v[k], t.v[(k + 1) % 3], t.v[(k + 2) % 3]) < limit)
            return true;
    return false;
}

Triangle inset(const Triangle &t, double s)
{
    Triangle moved = t;
    for (int k = 0; k < 3; ++k) {
        const PlaneVector vertex = t.v[k];
        const PlaneVector toA = t.v[(k + 1) % 3] - vertex;
        const PlaneVector toB = t.v[(k + 2) % 3] - vertex;
        if (toA.length() < shortEdge || toB.length() < shortEdge)
            continue;
        const PlaneVector u = toA * (1.0 / toA.length());
        const PlaneVector v = toB * (1.0 / toB.length());
        const PlaneVector sum = u + v;
        const double half = std::acos(std::clamp(u.dot(v), -1.0, 1.0)) / 2.0;
        // A straight or folded angle has no inside to move towards.
        if (sum.length() < 1e-12 || std::sin(half) < 1e-12)
            continue;
        moved.v[k] = vertex + sum * (s / (sum.length() * std::sin(half)));
    }
    return moved;
}

Triangle triangleOf(const Pocket &p)
{
    const PlaneVector s = planeOf(p.start);
    return {{s, {p.x, p.y}, s + PlaneVector{p.i, p.j}}};
}

void triangleLevel(const Pocket &p, double rho, double z, ToolPathSink &sink)
{
    Triangle t = triangleOf(p);
    if (p.compensation != CompensationSide::None)
        t = inset(t, rho);
    sink.rapidTo(withZ(t.v[0], p.start.z));
    while (!sink.stopped()) {
        sink.setFeed(p.plungeFeed);
        sink.feedTo(withZ(t.v[0], z));
        sink.setFeed(p.cuttingFeed);
        if (p.compensation == CompensationSide::Left) {
            sink.feedTo(withZ(t.v[1], z));
            sink.feedTo(withZ(t.v[2], z));
        } else {
            sink.feedTo(withZ(t.v[2], z));
            sink.feedTo(withZ(t.v[1], z));
        }
        sink.feedTo(withZ(t.v[0], z));
        if (narrowerThan(t, 2.0 * rho))
            break;
        t = inset(t, rho);
    }
    sink.rapidTo(withZ(t.v[0], p.start.z));
}

double inradius(const Triangle &t)
{
    const double area = std::abs((t.v[1] - t.v[0]).cross(t.v[2] - t.v[0])) / 2.0;
    const double perimeter =
        (t.v[1] - t.v[0]).length() + (t.v[2] - t.v[1]).length() + (t.v[0] - t.v[2]).length();
    return perimeter > 0.0 ? 2.0 * area / perimeter : 0.0;
}

// The tool size the loops are built from: the rectangle's diameter, the circle's and the
// triangle's radius; without a tool both fall back to 10.
double toolSize(const Pocket &p)
{
    const double diameter = p.toolDiameter.value_or(noTool);
    return p.code == 54 ? diameter : (p.toolDiameter ? diameter / 2.0 : noTool);
}

// The rectangle steps by half a diameter, circle and triangle by a radius.
double loopStep(const Pocket &p)
{
    return p.code == 54 ? toolSize(p) / 2.0 : toolSize(p);
}

double loopExtent(const Pocket &p)
{
    if (p.code == 54)
        return std::min(std::abs(p.x - p.start.x), std::abs(p.y - p.start.y));
    if (p.code == 55)
        return std::hypot(p.x - p.start.x, p.y - p.start.y);
    return inradius(triangleOf(p));
}

// The refusals that must come before anything moves.
const char *refusal(const Pocket &p, double step)
{
    if (!(step > 0.0))
        return pocketToolMessage;
    const double extent = loopExtent(p);
    if (p.code == 55 && extent < zeroRadius)
        return pocketCentreMessage;
    if (!(extent / step <= maximumLoops))
        return pocketLoopsMessage;
    const bool severalLevels = p.depthPerPass > 0.0 && p.firstDepth != p.depth;
    if (severalLevels &&
        !((p.firstDepth - p.depth) / p.depthPerPass <= dialect::kMaximumPocketLevels))
        return pocketLevelsMessage;
    const double across =
        std::max({std::fabs(p.start.x), std::fabs(p.start.y), std::fabs(p.x), std::fabs(p.y),
                  std::fabs(p.start.x + p.i), std::fabs(p.start.y + p.j)});
    if (!stepResolves(step, across) ||
        (severalLevels &&
         !stepResolves(p.depthPerPass, std::max(std::fabs(p.firstDepth), std::fabs(p.depth)))))
        return cycleStepMessage;
    return nullptr;
}

// With compensation on, a pocket the tool does not fit into is left uncut.
bool toolDoesNotFit(const Pocket &p, double rho)
{
    if (p.compensation == CompensationSide::None)
        return false;
    if (p.code == 56)
        return narrowerThan(triangleOf(p), 2.0 * rho);
    if (p.code == 55)
        return std::hypot(p.x - p.start.x, p.y - p.start.y) < rho;
    return false;
}

} // namespace

std::uint64_t pocketPasses(const Pocket &p)
{
    const double step = loopStep(p);
    // A pocket refused for its own reason is counted as one pass, so that its own message
    // is the one shown.
    if (refusal(p, step))
        return 1;
    const double loops = std::floor(loopExtent(p) / step) + 1.0;
    const double levels = p.depthPerPass > 0.0 && p.firstDepth != p.depth
                              ? std::ceil((p.firstDepth - p.depth) / p.depthPerPass) + 1.0
                              : 1.0;
    const double passes = loops * levels;
    // The refusals hold both factors to 10000 or so.
    return static_cast<std::uint64_t>(std::clamp(passes, 1.0, 1e18));
}

PocketEnd cutPocket(const Pocket &p, ToolPathSink &sink)
{
    const double size = toolSize(p);
    const double step = loopStep(p);
    if (const char *message = refusal(p, step))
        return {p.start, message};

    if (!toolDoesNotFit(p, size)) {
        double z = p.firstDepth;
        while (!sink.stopped()) {
            if (p.code == 54)
                rectangleLevel(p, size, z, sink);
            else if (p.code == 55)
                circleLevel(p, size, z, sink);
            else
                triangleLevel(p, size, z, sink);
            if (z == p.depth || p.depthPerPass <= 0.0)
                break;
            z -= p.depthPerPass;
            if (z < p.depth)
                z = p.depth;
        }
    }
    sink.rapidTo(p.start);
    return {p.start};
}

} // namespace ruvize
