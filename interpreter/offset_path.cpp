#include "interpreter/offset_path.h"

#include <algorithm>
#include <cmath>

namespace ruvize {

namespace {

constexpr double minimumLength = 0.0001;
constexpr double twoPi = 2.0 * 3.14159265358979323846;
constexpr double miterThreshold = 0.1;
constexpr double cornerArcThreshold = 0.015;
constexpr double lineCircleMinimum = 0.01;
constexpr double arcCircleMinimum = -0.01;
constexpr double lineArcTolerance = -0.01;
constexpr double arcArcTolerance = -0.01;
constexpr double arcLineTolerance = -0.015;

// A corner arc sweeping more than half a turn by more than rounding goes round an inside
// corner.
constexpr double halfTurnTolerance = 1e-6;

// An arc whose radius vectors differ in length ends this far off its true end at most before
// a straight move settles the tool onto it.
constexpr double settleTolerance = 1e-9;

PlaneVector unitOrZero(PlaneVector v)
{
    const double length = v.length();
    return length >= minimumLength ? v * (1.0 / length) : PlaneVector{};
}

// Turns a vector by +90° for the tool left of the path, by -90° for the tool right of it.
PlaneVector toToolSide(PlaneVector v, CompensationSide side)
{
    return side == CompensationSide::Left ? PlaneVector{-v.y, v.x} : PlaneVector{v.y, -v.x};
}

// Outside corners are rounded against the direction the tool side turns towards.
int cornerDirection(CompensationSide side)
{
    return side == CompensationSide::Left ? clockwise : counterClockwise;
}

double cornerSize(PlaneVector a, PlaneVector b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

PlaneVector pointAt(PlaneVector centre, double radius, double angle)
{
    return centre + PlaneVector{std::cos(angle), std::sin(angle)} * radius;
}

double angleOf(PlaneVector v)
{
    const double a = std::atan2(v.y, v.x);
    return a < 0.0 ? a + twoPi : a;
}

// The signed angle the executor sweeps from one radius vector to the other: at least 0.001
// and at most a full turn in the given direction, equal vectors giving a full circle.
double executorSweep(int direction, PlaneVector from, PlaneVector to)
{
    double sweep = std::fmod(angleOf(to) - angleOf(from) + 2.0 * twoPi, twoPi);
    if (direction == counterClockwise)
        return sweep < 0.001 ? sweep + twoPi : sweep;
    sweep = twoPi - sweep;
    return sweep < 0.001 ? -(sweep + twoPi) : -sweep;
}

// Sends the moves of one compensated block and follows the tool through them, so that every
// arc starts exactly where the tool is: the executor refuses any other, because the machine
// would jump to it.
class PathWriter {
public:
    PathWriter(ToolPathSink &sink, const OffsetStart &start)
        : sink_(sink), tool_(start.toolPosition), rapid_(start.rapid)
    {
    }

    void straightTo(const PathPoint &end)
    {
        if (rapid_)
            sink_.rapidTo(end);
        else
            sink_.feedTo(end);
        tool_ = end;
    }

    // An arc round `centre`, at the tool's height, from the tool to the radius through
    // `towards`. It keeps the tool's distance from the centre; `settleAt` then takes up what
    // the two radii differ by. A radius vector without direction has no angle; such an arc
    // has no length either, so leaving it out changes nothing.
    void arcTowards(int direction, PlaneVector centre, PlaneVector towards)
    {
        const PlaneVector from = planeOf(tool_) - centre;
        const PlaneVector to = towards - centre;
        if (from.length() < minimumLength || to.length() < minimumLength)
            return;
        const PlaneVector end = to * (from.length() / to.length());
        sink_.arcByVectors(direction, withZ(centre, tool_.z), from, end);
        tool_ = withZ(centre + end, tool_.z);
    }

    void settleAt(const PathPoint &end)
    {
        const double off = std::hypot(end.x - tool_.x, end.y - tool_.y, end.z - tool_.z);
        if (off > settleTolerance)
            straightTo(end);
    }

    PlaneVector tool() const { return planeOf(tool_); }

private:
    ToolPathSink &sink_;
    PathPoint tool_;
    bool rapid_;
};

// The compensated arc itself. The executor sees only its two radius vectors, so where a join
// has moved the tool a little behind the arc's start (or its end ahead of it) it would sweep a
// full turn too few or too many: a programmed full circle would shrink to a sliver, a short
// arc trimmed by an inside corner would loop once round the circle through the material.
// The sweep nearest to the programmed one is kept: an arc of more than half a turn goes in
// two halves, and an arc the joins have trimmed to nothing is left out (the straight move onto
// the end follows anyway).
void sendOffsetArc(PathWriter &out, int direction, PlaneVector centre, PlaneVector to,
                   double programmedSweep)
{
    const PlaneVector from = out.tool() - centre;
    if (from.length() < minimumLength || (to - centre).length() < minimumLength)
        return;
    const double sweep = executorSweep(direction, from, to - centre);
    double wanted = sweep;
    for (double other : {sweep - twoPi, sweep + twoPi})
        if (std::abs(other - programmedSweep) < std::abs(wanted - programmedSweep))
            wanted = other;
    if (wanted == sweep) {
        out.arcTowards(direction, centre, to);
        return;
    }
    if ((direction == counterClockwise) != (wanted > 0.0))
        return;
    const double middle = angleOf(from) + wanted / 2.0;
    out.arcTowards(direction, centre, centre + PlaneVector{std::cos(middle), std::sin(middle)});
    out.arcTowards(direction, centre, to);
}

// A corner arc round the corner point from where the tool is to the offset `to` (a radius
// vector from the corner).
void sendCornerArc(PathWriter &out, CompensationSide side, PlaneVector corner, PlaneVector to)
{
    if (cornerSize(out.tool() - corner, to) < cornerArcThreshold)
        return;
    out.arcTowards(cornerDirection(side), corner, corner + to);
}

// Whether the corner between two offsets (radius vectors from the corner point) turns into the
// tool's side: a corner arc there would sweep more than half a turn round the corner point and
// cut through the material on the far side.
bool insideCorner(CompensationSide side, PlaneVector from, PlaneVector to)
{
    constexpr double halfTurn = 3.14159265358979323846;
    if (cornerSize(from, to) < cornerArcThreshold)
        return false;
    return std::abs(executorSweep(cornerDirection(side), from, to)) > halfTurn + halfTurnTolerance;
}

struct LineCircle {
    bool meets = false;
    PlaneVector entry; // the intersection reached first along the direction
    PlaneVector exit;
};

LineCircle intersectLine(PlaneVector through, PlaneVector direction, PlaneVector centre,
                         double radius, double tolerance)
{
    const PlaneVector foot = through + direction * (centre - through).dot(direction);
    const PlaneVector offFoot = foot - centre;
    const double h2 = radius * radius - offFoot.dot(offFoot);
    if (h2 <= tolerance)
        return {};
    const double h = std::sqrt(std::max(h2, 0.0));
    return {true, foot - direction * h, foot + direction * h};
}

// Of the two intersections of a line with a circle, the one on the same side of the centre
// along the line as the programmed corner.
PlaneVector sideOfCorner(PlaneVector preferred, PlaneVector other, PlaneVector centre,
                         PlaneVector direction, PlaneVector corner)
{
    const double cornerSide = (corner - centre).dot(direction);
    if ((preferred - centre).dot(direction) * cornerSide < 0.0)
        return other;
    return preferred;
}

} // namespace

double offsetRadius(double radius, int direction, CompensationSide side, double toolRadius)
{
    const bool inside = (direction == clockwise && side == CompensationSide::Right) ||
                        (direction == counterClockwise && side == CompensationSide::Left);
    return inside ? radius - toolRadius : radius + toolRadius;
}

OffsetEnd offsetLine(const OffsetStart &start, const PathPoint &end, const NextMove &next,
                     ToolPathSink &sink)
{
    const double r = start.toolRadius;
    const PlaneVector s = planeOf(start.programmedStart);
    const PlaneVector e = planeOf(end);
    const PlaneVector tool = planeOf(start.toolPosition);
    const PlaneVector delta = e - s;
    const bool hasDirection = delta.length() >= minimumLength;
    const PlaneVector d = unitOrZero(delta);
    const PlaneVector n = toToolSide(d, start.side) * r;
    PathWriter out(sink, start);
    // A corner arc follows the straight move that reaches its start, at the height that move
    // goes to.
    const auto cornerThen = [&](PlaneVector to) {
        out.straightTo(withZ(e + n, end.z));
        sendCornerArc(out, start.side, e, to - e);
        out.settleAt(withZ(to, end.z));
        return OffsetEnd{withZ(to, end.z)};
    };
    const auto straightTo = [&](PlaneVector to) {
        out.straightTo(withZ(to, end.z));
        return OffsetEnd{withZ(to, end.z)};
    };

    // A move without a way in the plane (up or down, as a contour is entered or left) keeps
    // the tool where the move before has put it for what follows.
    if (!hasDirection)
        return straightTo(tool);

    switch (next.kind) {
    case NextMove::Kind::None:
        return straightTo(e + n);

    case NextMove::Kind::Straight: {
        const PlaneVector dNext = unitOrZero(planeOf(next.end) - e);
        const PlaneVector a = d * r;
        const PlaneVector b = dNext * r;
        const double k = a.dot(a + b);
        const PlaneVector nNext = toToolSide(dNext, start.side) * r;
        if (k >= miterThreshold)
            return straightTo(e + toToolSide(a + b, start.side) * (r * r / k));
        // Below the threshold the path nearly reverses. Round the outside of the turn the
        // tool goes round the turning point; into a notch on the tool's side that would cut
        // through its far flank, and the miter point back in the notch is the join, as long
        // as it lies within both moves (else the tool cannot reach into the notch anyway).
        if (k > 0.0 && insideCorner(start.side, n, nNext)) {
            const PlaneVector miter = toToolSide(a + b, start.side) * (r * r / k);
            if (-miter.dot(d) <= delta.length() &&
                miter.dot(dNext) <= (planeOf(next.end) - e).length())
                return straightTo(e + miter);
        }
        return cornerThen(e + nNext);
    }

    case NextMove::Kind::Arc: {
        const double q = offsetRadius(next.radius, next.direction, start.side, r);
        if (q < lineCircleMinimum)
            return {{}, toolTooLargeMessage};
        const PlaneVector c = planeOf(next.centre);
        const PlaneVector onCircle = pointAt(c, q, next.startAngle);
        // The offset line is taken through the offset end rather than through the tool: on a
        // contour both are the same line, but on the lead-in move the tool is not offset yet,
        // and the unshifted line would meet the offset circle on the programmed path itself.
        const LineCircle hit = intersectLine(e + n, d, c, q, lineArcTolerance);
        if (hit.meets)
            return straightTo(sideOfCorner(hit.entry, hit.exit, c, d, e));
        if (insideCorner(start.side, n, onCircle - e))
            return {{}, toolTooLargeMessage};
        return cornerThen(onCircle);
    }
    }
    return straightTo(e + n);
}

OffsetEnd offsetArc(const OffsetStart &start, const PathPoint &end, const PathPoint &centre,
                    double radius, double endAngle, int direction, const NextMove &next,
                    ToolPathSink &sink)
{
    const double r = start.toolRadius;
    double offset = offsetRadius(radius, direction, start.side, r);
    if (offset < arcCircleMinimum)
        return {{}, toolTooLargeMessage};
    offset = std::max(offset, 0.0);

    const PlaneVector c = planeOf(centre);
    const PlaneVector e = planeOf(end);
    const PlaneVector atEnd = pointAt(c, offset, endAngle);
    const double programmedSweep =
        executorSweep(direction, planeOf(start.programmedStart) - c, e - c);
    // The arc runs at the height it starts at; the end's own height comes with the straight
    // move that settles the tool on the end.
    OffsetStart atArcHeight = start;
    atArcHeight.rapid = false;
    PathWriter out(sink, atArcHeight);
    PlaneVector result = atEnd;

    switch (next.kind) {
    case NextMove::Kind::None:
        sendOffsetArc(out, direction, c, atEnd, programmedSweep);
        break;

    case NextMove::Kind::Arc: {
        double q = offsetRadius(next.radius, next.direction, start.side, r);
        if (q < arcCircleMinimum)
            return {{}, toolTooLargeMessage};
        q = std::max(q, 0.0);
        const PlaneVector k = planeOf(next.centre);
        const PlaneVector nextStart = pointAt(k, q, next.startAngle);
        const double distance = (k - c).length();
        bool joined = false;
        if (distance >= minimumLength) {
            const double along = (offset * offset - q * q + distance * distance) / (2.0 * distance);
            const double h2 = offset * offset - along * along;
            if (h2 > arcArcTolerance) {
                const PlaneVector u = (k - c) * (1.0 / distance);
                const PlaneVector across{-u.y, u.x};
                const double h = std::sqrt(std::max(h2, 0.0));
                const PlaneVector left = c + u * along + across * h;
                const PlaneVector right = c + u * along - across * h;
                const double cornerSide = u.cross(e - c);
                // A corner on the centre line is a tangent join: both points nearly coincide,
                // and the one nearer the arc's own end keeps the path smooth.
                if (std::abs(cornerSide) < 1e-9)
                    result = (left - atEnd).length() <= (right - atEnd).length() ? left : right;
                else
                    result = cornerSide > 0.0 ? left : right;
                sendOffsetArc(out, direction, c, result, programmedSweep);
                joined = true;
            }
        }
        if (!joined) {
            if (insideCorner(start.side, atEnd - e, nextStart - e))
                return {{}, toolTooLargeMessage};
            sendOffsetArc(out, direction, c, atEnd, programmedSweep);
            out.settleAt(withZ(atEnd, start.toolPosition.z));
            sendCornerArc(out, start.side, e, nextStart - e);
            result = nextStart;
        }
        break;
    }

    case NextMove::Kind::Straight: {
        const PlaneVector delta = planeOf(next.end) - e;
        if (delta.length() < minimumLength) {
            if (std::abs(next.end.z - end.z) < minimumLength)
                return {{}, movementTooSmallMessage};
            // Straight up or down from the arc's end, as a contour is left: there is no side
            // to join, and the arc ends at its own offset end, where that move then goes.
            sendOffsetArc(out, direction, c, atEnd, programmedSweep);
            break;
        }
        const PlaneVector d = unitOrZero(delta);
        const PlaneVector n = toToolSide(d, start.side) * r;
        const LineCircle hit = intersectLine(e + n, d, c, offset, arcLineTolerance);
        if (hit.meets) {
            result = sideOfCorner(hit.exit, hit.entry, c, d, e);
            sendOffsetArc(out, direction, c, result, programmedSweep);
        } else {
            if (insideCorner(start.side, atEnd - e, n))
                return {{}, toolTooLargeMessage};
            sendOffsetArc(out, direction, c, atEnd, programmedSweep);
            out.settleAt(withZ(atEnd, start.toolPosition.z));
            sendCornerArc(out, start.side, e, n);
            result = e + n;
        }
        break;
    }
    }

    out.settleAt(withZ(result, end.z));
    return {withZ(result, end.z)};
}

OffsetEnd offsetStartOf(const NextMove &move, const PathPoint &from, CompensationSide side,
                        double toolRadius)
{
    if (move.kind == NextMove::Kind::Arc) {
        const double q = offsetRadius(move.radius, move.direction, side, toolRadius);
        if (q < lineCircleMinimum)
            return {{}, toolTooLargeMessage};
        return {withZ(pointAt(planeOf(move.centre), q, move.startAngle), from.z)};
    }
    const PlaneVector d = unitOrZero(planeOf(move.end) - planeOf(from));
    return {withZ(planeOf(from) + toToolSide(d, side) * toolRadius, from.z)};
}

} // namespace ruvize
