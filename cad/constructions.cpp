/*
 * Plane geometry behind the drawing tools: circles, arcs, tangents, fillets and trims computed
 * from points and existing entities. The inputs are never changed; a construction that has no
 * solution returns nothing, otherwise a new entity comes back. Where several solutions exist,
 * tangentLine, filletLineArc and filletArcs collect them as candidates and keep the one whose
 * touching points lie nearest the operator's picks. Lines count as infinite and arcs as full
 * circles while solutions are sought, so a result may touch beyond the drawn part.
 */
#include "cad/constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ruvize {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double k, Vec a)
{
    return {k * a.x, k * a.y};
}
double length(Vec a)
{
    return std::hypot(a.x, a.y);
}
Vec direction(double angle)
{
    return {std::cos(angle), std::sin(angle)};
}
Vec xy(const Point3 &p)
{
    return {p.x, p.y};
}
// Results built through this lie at z 0, whatever the z of the inputs.
Point3 flat(Vec p)
{
    return {p.x, p.y, 0.0};
}
// The ruvize:: qualifier is needed: inside this namespace the plain name finds only this overload,
// which hides the one taking two numbers.
std::optional<double> angleOf(Vec v)
{
    return ruvize::angleOf(v.x, v.y);
}

Vec centreOf(const CadArc &arc)
{
    return {arc.cx, arc.cy};
}

// The point where a fillet circle (centre f, radius a) touches a circle (centre c, radius r):
// on the line through both centres, on the side that lies on that circle.
std::optional<Vec> touchPoint(Vec f, double a, Vec c, double r)
{
    // Without a direction between the centres, as for concentric circles, there is no single
    // touching point.
    const std::optional<double> beta = angleOf(c - f);
    if (!beta)
        return std::nullopt;
    const Vec towards = f + a * direction(*beta);
    const Vec away = f + a * direction(*beta + kPi);
    // Of the two points, the one whose distance from c is closer to r wins. With f (0,0), a 2 and
    // r 3, a centre c at (5,0) gives (2,0), touching from outside; c at (1,0) gives (-2,0),
    // touching from inside.
    return std::fabs(length(towards - c) - r) <= std::fabs(length(away - c) - r) ? towards : away;
}

// The fillet arc about f from one tangent point to the other, the shorter way round.
std::optional<CadArc> filletArc(Vec f, double radius, Vec firstTangent, Vec secondTangent)
{
    std::optional<double> a1 = angleOf(firstTangent - f);
    std::optional<double> a2 = angleOf(secondTangent - f);
    if (!a1 || !a2)
        return std::nullopt;
    double start = *a1;
    double end = *a2;
    if (end < start)
        end += kTwoPi;
    // More than half a turn means the other way round is shorter, so the ends change places. From
    // 10 and 350 degrees the sweep would be 340; swapped, the arc runs from 350 to 370. The loops
    // then bring the end to less than one turn above the start.
    if (end - start >= kPi)
        std::swap(start, end);
    while (end < start)
        end += kTwoPi;
    while (end >= start + kTwoPi)
        end -= kTwoPi;
    return CadArc({f.x, f.y, 0.0}, radius, start, end);
}

// Intersection of the infinite lines through (p1, p2) and (p3, p4); none when parallel.
std::optional<Vec> crossing(Vec p1, Vec p2, Vec p3, Vec p4)
{
    // The cross product of both directions, which is near 0 for parallel lines. It also grows with
    // the lengths, so two very short lines can count as parallel.
    const double q = (p4.x - p3.x) * (p2.y - p1.y) - (p2.x - p1.x) * (p4.y - p3.y);
    if (std::fabs(q) <= 1e-05)
        return std::nullopt;
    // The position along the first line, not limited to 0..1. For (0,0)-(10,0) and (4,-5)-(4,5), q
    // is -100 and t 0.4, which gives (4,0).
    const double t = ((p3.y - p4.y) * (p3.x - p1.x) + (p4.x - p3.x) * (p3.y - p1.y)) / q;
    return p1 + t * (p2 - p1);
}

// Where the infinite line through (p1, p2) cuts the circle (c, r): of the two crossings the
// second only when it lies strictly nearer the target.
std::optional<Vec> lineCircleCut(Vec p1, Vec p2, Vec c, double r, Vec target)
{
    const Vec d = p2 - p1;
    const Vec w = p1 - c;
    const double a = d.x * d.x + d.y * d.y;
    if (a <= 1e-05)
        return std::nullopt;
    // Putting p1 + t * d into the circle's equation gives a t^2 + b t + k = 0. For (0,0)-(10,0)
    // and a circle of radius 3 about (5,0), t is 0.8 and 0.2, so the cuts are (8,0) and (2,0).
    const double b = 2.0 * (d.x * w.x + d.y * w.y);
    const double k = w.x * w.x + w.y * w.y - r * r;
    double disc = b * b - 4.0 * a * k;
    if (disc < -1e-07)
        return std::nullopt;
    // A slightly negative value is rounding on a tangent line; raised to 0, it makes both cuts the
    // same point.
    disc = std::max(disc, 0.0);
    const Vec first = p1 + ((std::sqrt(disc) - b) / (2.0 * a)) * d;
    const Vec second = p1 + ((-std::sqrt(disc) - b) / (2.0 * a)) * d;
    return length(second - target) < length(first - target) ? second : first;
}

// Crossing of two full circles nearest the target; none when they are too small, share a centre or
// do not meet. On equal distances the first crossing is taken.
std::optional<Vec> circleCircleCut(Vec c1, double r1, Vec c2, double r2, Vec target)
{
    const double d = length(c2 - c1);
    if (d <= 0.0001 || r1 <= 0.0001 || r2 <= 0.0001)
        return std::nullopt;
    // Law of cosines for the angle at c1 between the line of centres and a crossing. Radii of 5
    // and centres 6 apart give 0.6, so the crossings lie 3 along and 4 to either side. Outside
    // -1..1 the circles do not meet.
    const double k = (r1 * r1 + d * d - r2 * r2) / (2.0 * r1 * d);
    const std::optional<double> h = angleOf(c2 - c1);
    if (k < -1.0 || k > 1.0 || !h)
        return std::nullopt;
    const Vec first = c1 + r1 * direction(*h + std::acos(k));
    const Vec second = c1 + r1 * direction(*h - std::acos(k));
    return length(second - target) < length(first - target) ? second : first;
}

Vec startOf(const CadLine &line)
{
    return {line.x1, line.y1};
}
Vec endOf(const CadLine &line)
{
    return {line.x2, line.y2};
}

// The cost is the sum of the distances from the two tangent points to the operator's two picks.
struct Candidate {
    double cost = 0.0;
    CadArc arc;
};

// The cheapest candidate; on equal costs the earlier one.
std::optional<CadArc> cheapest(const std::vector<Candidate> &candidates)
{
    const Candidate *best = nullptr;
    for (const Candidate &candidate : candidates)
        if (!best || candidate.cost < best->cost)
            best = &candidate;
    if (!best)
        return std::nullopt;
    return best->arc;
}

} // namespace

// Direction counter-clockwise from +X, from 0 up to 2 pi; none for a vector shorter than 1e-05.
// (0,-1) gives acos(0), a quarter turn, and as dy is negative the result is three quarters.
std::optional<double> angleOf(double dx, double dy)
{
    const double r = std::hypot(dx, dy);
    // Written as a negation so that a NaN length is refused as well.
    if (!(r >= 1e-05))
        return std::nullopt;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double a = std::acos(std::clamp(dx / r, -1.0, 1.0));
    return dy >= 0.0 ? a : kTwoPi - a;
}

// The circle lies at the origin's z; the second point only sets the radius in XY.
CadArc circleThrough(const Point3 &origin, const Point3 &circumference)
{
    const double radius = std::hypot(circumference.x - origin.x, circumference.y - origin.y);
    return CadArc(origin, radius, 0.0, kTwoPi);
}

// Arc from p1 to p3 or from p3 to p1, whichever counter-clockwise run passes through p2.
std::optional<CadArc> arcThroughPoints(const Point3 &p1, const Point3 &p2, const Point3 &p3)
{
    // Twice the signed area of the triangle: near 0 the points are in line and no circle exists.
    const double c = (p1.y - p2.y) * (p2.x - p3.x) - (p1.x - p2.x) * (p2.y - p3.y);
    if (std::fabs(c) <= 1e-05)
        return std::nullopt;
    const Vec m1 = 0.5 * (xy(p1) + xy(p2));
    const Vec m2 = 0.5 * (xy(p2) + xy(p3));
    // l and h are the steps from the chord midpoints along their perpendicular bisectors to the
    // centre. Each gives the centre on its own; averaging the two evens out rounding.
    const double l = ((p2.y - p3.y) * (m1.y - m2.y) + (p2.x - p3.x) * (m1.x - m2.x)) / c;
    const double h = ((p1.y - p2.y) * (m1.y - m2.y) + (p1.x - p2.x) * (m1.x - m2.x)) / c;
    const Vec c1{m1.x + (p2.y - p1.y) * l, m1.y + (p1.x - p2.x) * l};
    const Vec c2{m2.x + (p3.y - p2.y) * h, m2.y + (p2.x - p3.x) * h};
    const Vec centre = 0.5 * (c1 + c2);
    const double radius = (length(xy(p1) - c1) + length(xy(p1) - c2)) / 2.0;
    std::optional<double> s = angleOf(xy(p1) - centre);
    std::optional<double> e = angleOf(xy(p3) - centre);
    std::optional<double> m = angleOf(xy(p2) - centre);
    if (!s || !e || !m)
        return std::nullopt;
    // The end and middle angles are lifted to at least the start so that they compare along one
    // turn. For p1 at 180, p2 at 90 and p3 at 0 degrees they become 450 and 360; the middle lies
    // past the end, so the arc is turned round to run from 0 to 180.
    if (*e < *s)
        *e += kTwoPi;
    if (*m < *s)
        *m += kTwoPi;
    double start = *s;
    double end = *e;
    if (*m > *e) {
        // The middle point lies the other way round: the arc runs from P3 to P1.
        start = *e > *s ? *e - kTwoPi : *e;
        end = *s;
    }
    return CadArc(flat(centre), radius, start, end);
}

// The two points give directions only; the radius is used as passed, even if they lie at other
// distances from the origin.
std::optional<CadArc> arcByRadius(const Point3 &origin, double radius, const Point3 &startPoint,
                                  const Point3 &endPoint)
{
    std::optional<double> s = angleOf(startPoint.x - origin.x, startPoint.y - origin.y);
    std::optional<double> e = angleOf(endPoint.x - origin.x, endPoint.y - origin.y);
    if (!s || !e)
        return std::nullopt;
    // From 270 to 90 degrees the end becomes 450, which keeps it above the start.
    if (*e < *s)
        *e += kTwoPi;
    return CadArc(origin, radius, *s, *e);
}

// The line runs from the first circle to the second, along whichever of up to four common tangents
// touches nearest both picks.
std::optional<CadLine> tangentLine(const CadArc &first, const Point3 &firstPick,
                                   const CadArc &second, const Point3 &secondPick)
{
    const Vec c1 = centreOf(first);
    const Vec c2 = centreOf(second);
    const double r1 = first.radius;
    const double r2 = second.radius;
    const double d = length(c2 - c1);
    const std::optional<double> h = angleOf(c2 - c1);
    if (!h)
        return std::nullopt; // concentric: one circle lies inside the other
    struct Tangent {
        Vec from;
        Vec to;
    };
    std::vector<Tangent> candidates;
    // Outer tangents, with both touching points on the same side. They need neither circle to lie
    // within the other, which also keeps the asin argument within -1..1. Equal radii give an angle
    // of 90 degrees to the line of centres.
    if (std::fabs(r1 - r2) < d) {
        const double g = kPi / 2.0 + std::asin((r2 - r1) / d);
        candidates.push_back({c1 + r1 * direction(*h + g), c2 + r2 * direction(*h + g)});
        candidates.push_back({c1 + r1 * direction(*h - g), c2 + r2 * direction(*h - g)});
    }
    // Inner tangents cross between the circles, so the second touching point faces the opposite
    // way, half a turn round. They need the circles apart: radii of 1 at a distance of 4 give
    // acos(0.5), 60 degrees.
    if (r1 + r2 < d) {
        const double g = std::acos((r1 + r2) / d);
        candidates.push_back({c1 + r1 * direction(*h + g), c2 + r2 * direction(*h + g - kPi)});
        candidates.push_back({c1 + r1 * direction(*h - g), c2 + r2 * direction(*h - g + kPi)});
    }
    const Tangent *best = nullptr;
    double bestCost = 0.0;
    for (const Tangent &t : candidates) {
        const double cost = length(t.from - xy(firstPick)) + length(t.to - xy(secondPick));
        if (!best || cost < bestCost) {
            best = &t;
            bestCost = cost;
        }
    }
    if (!best)
        return std::nullopt;
    return CadLine(flat(best->from), flat(best->to));
}

// Returns the arc together with the end of each line to move and its new position; the lines
// themselves stay as they are.
std::optional<LineFillet> filletLines(const CadLine &first, const CadLine &second, double radius)
{
    // The ends that face each other: the first of the four pairs with the smallest distance.
    const Vec ends1[2] = {startOf(first), endOf(first)};
    const Vec ends2[2] = {startOf(second), endOf(second)};
    const int pairs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    int near1 = 0;
    int near2 = 0;
    double nearest = 0.0;
    for (int p = 0; p < 4; ++p) {
        const double distance = length(ends1[pairs[p][0]] - ends2[pairs[p][1]]);
        if (p == 0 || distance < nearest) {
            nearest = distance;
            near1 = pairs[p][0];
            near2 = pairs[p][1];
        }
    }
    const std::optional<Vec> corner = crossing(ends1[0], ends1[1], ends2[0], ends2[1]);
    if (!corner)
        return std::nullopt;
    const Vec far1 = ends1[1 - near1];
    const Vec far2 = ends2[1 - near2];
    // Directions from the facing ends towards the far ends, so that both point into the angle to
    // be rounded.
    const std::optional<double> theta1 = angleOf(far1 - ends1[near1]);
    const std::optional<double> theta2 = angleOf(far2 - ends2[near2]);
    if (!theta1 || !theta2)
        return std::nullopt;
    // Half the angle between the lines, and the direction midway. Lines along +X and +Y from (0,0)
    // give 45 degrees for both; with a radius of 2 the tangent points are (2,0) and (0,2) and the
    // centre (2,2). Above half a turn the angle is taken from the other side, which makes the
    // order of the lines irrelevant.
    double delta = *theta2 - *theta1;
    if (delta < 0.0)
        delta += kTwoPi;
    double half = 0.0;
    double bisector = 0.0;
    if (delta <= kPi) {
        half = delta / 2.0;
        bisector = *theta2 - half;
    } else {
        half = (kTwoPi - delta) / 2.0;
        bisector = *theta2 + half;
    }
    const double tangentDistance = radius / std::tan(half);
    // Refuses a radius of zero or less, and lines folded onto each other, where the tangent is 0.
    if (!std::isfinite(tangentDistance) || tangentDistance <= 0.0)
        return std::nullopt;
    // A tangent point past a line's far end would turn the line round: the fillet does not
    // fit between these lines.
    const Vec u1 = direction(*theta1);
    const Vec u2 = direction(*theta2);
    const Vec toFar1 = far1 - *corner;
    const Vec toFar2 = far2 - *corner;
    if (tangentDistance >= toFar1.x * u1.x + toFar1.y * u1.y ||
        tangentDistance >= toFar2.x * u2.x + toFar2.y * u2.y)
        return std::nullopt;
    const Vec t1 = *corner + tangentDistance * u1;
    const Vec t2 = *corner + tangentDistance * u2;
    const Vec centre = *corner + (radius / std::sin(half)) * direction(bisector);
    std::optional<CadArc> arc = filletArc(centre, radius, t1, t2);
    if (!arc)
        return std::nullopt;
    // Index 0 or 1 becomes end number 1 or 2, as CadLine::endPoint counts them.
    return LineFillet{near1 + 1, flat(t1), near2 + 1, flat(t2), *arc};
}

// Finds circles of the given radius that touch both the line and the arc's circle, and returns the
// fillet whose tangent points lie nearest the picks.
std::optional<CadArc> filletLineArc(const CadLine &line, const Point3 &linePick, const CadArc &arc,
                                    const Point3 &arcPick, double radius, bool lineFirst)
{
    const Vec p1 = startOf(line);
    const Vec p2 = endOf(line);
    const double squaredLength = (p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y);
    const std::optional<double> theta = angleOf(p2 - p1);
    if (squaredLength <= 1e-05 || !theta)
        return std::nullopt;
    const Vec c = centreOf(arc);
    const double r = arc.radius;
    const double a = radius;
    const double v = ((p1.y - p2.y) * (c.x - p1.x) + (p2.x - p1.x) * (c.y - p1.y)) / squaredLength;
    // The arc centre dropped perpendicularly onto the line; d is its distance from the line.
    const Vec foot{c.x + (p2.y - p1.y) * v, c.y + (p1.x - p2.x) * v};
    const double d = length(c - foot);
    // A centre on the line has no side of its own: either normal will do, as both sides are
    // tried.
    const double phi = angleOf(c - foot).value_or(*theta + kPi / 2.0);
    const Vec along = direction(*theta);
    const Vec normal = direction(phi);
    // The fillet centre lies a from the line, on the arc centre's side or the other, and a + r or
    // |a - r| from the arc centre. Pythagoras gives its squared offset from the foot along the
    // line. With d 5, r 3 and a 2 the first family gives 25 - 9 = 16, so the centres lie 4 to
    // either side of the foot; the other three are negative and drop out.
    const struct {
        double squaredOffset;
        double side;
    } families[4] = {
        {(a + r) * (a + r) - (d - a) * (d - a), a},
        {(a - r) * (a - r) - (d - a) * (d - a), a},
        {(a + r) * (a + r) - (d + a) * (d + a), -a},
        {(a - r) * (a - r) - (d + a) * (d + a), -a},
    };
    std::vector<Candidate> candidates;
    for (const auto &family : families) {
        if (!(family.squaredOffset > 0.0))
            continue;
        const double s = std::sqrt(family.squaredOffset);
        for (double k : {-1.0, 1.0}) {
            const Vec onLine = foot + (k * s) * along;
            const Vec centre = onLine + family.side * normal;
            const std::optional<Vec> onArc = touchPoint(centre, a, c, r);
            if (!onArc)
                continue;
            // filletArc takes the shorter way in either order; the order decides only which half
            // is used when the tangent points lie exactly opposite.
            std::optional<CadArc> fillet = lineFirst ? filletArc(centre, a, onLine, *onArc)
                                                     : filletArc(centre, a, *onArc, onLine);
            if (fillet)
                candidates.push_back(
                    {length(onLine - xy(linePick)) + length(*onArc - xy(arcPick)), *fillet});
        }
    }
    return cheapest(candidates);
}

// Tries each way a circle of the given radius can touch both circles, and keeps the fillet whose
// tangent points lie nearest the picks.
std::optional<CadArc> filletArcs(const CadArc &first, const Point3 &firstPick, const CadArc &second,
                                 const Point3 &secondPick, double radius)
{
    const Vec c1 = centreOf(first);
    const Vec c2 = centreOf(second);
    const double r1 = first.radius;
    const double r2 = second.radius;
    const double a = radius;
    const double d = length(c2 - c1);
    const std::optional<double> h = angleOf(c2 - c1);
    if (!h)
        return std::nullopt;
    std::vector<Candidate> candidates;
    for (int i = 0; i < 8; ++i) {
        // The eight rounds combine touching the first circle from outside or inside, the same for
        // the second, and the two mirrored centres. A negative w is fine: it points the other way
        // from c1, and k changes sign with it.
        const double w = i % 2 == 1 ? a + r1 : a - r1;
        const double v = (i / 2) % 2 == 1 ? a + r2 : a - r2;
        const double sigma = i >= 4 ? 1.0 : -1.0;
        // Guards the division below, for instance when the fillet radius equals r1 and w is 0.
        if (!(std::fabs(2.0 * d * w) > 0.0001))
            continue;
        // Law of cosines in the triangle of c1, c2 and the fillet centre. Radii of 3, a fillet of
        // 2 and centres 6 apart give w = v = 5 and k = 0.6, so the centre lies 3 along and 4 to
        // one side.
        const double k = (d * d + w * w - v * v) / (2.0 * d * w);
        if (!(k > -1.0 && k < 1.0))
            continue;
        const Vec centre = c1 + w * direction(sigma * std::acos(k) + *h);
        const std::optional<Vec> t1 = touchPoint(centre, a, c1, r1);
        const std::optional<Vec> t2 = touchPoint(centre, a, c2, r2);
        if (!t1 || !t2)
            continue;
        if (std::optional<CadArc> fillet = filletArc(centre, a, *t1, *t2))
            candidates.push_back(
                {length(*t1 - xy(firstPick)) + length(*t2 - xy(secondPick)), *fillet});
    }
    return cheapest(candidates);
}

namespace {

// Where a trimmed entity's end goes: the crossing with the boundary nearest the target, or
// for no boundary, the target itself (the callers project it onto the trimmed entity).
std::optional<Vec> trimPoint(Vec p1, Vec p2, bool trimmedIsLine, const CadArc *trimmedArc,
                             const CadEntity *boundary, Vec target)
{
    if (const auto *line = dynamic_cast<const CadLine *>(boundary)) {
        // Two lines cross only once, so the target plays no part here.
        if (trimmedIsLine)
            return crossing(p1, p2, startOf(*line), endOf(*line));
        return lineCircleCut(startOf(*line), endOf(*line), centreOf(*trimmedArc),
                             trimmedArc->radius, target);
    }
    if (const auto *arc = dynamic_cast<const CadArc *>(boundary)) {
        if (trimmedIsLine)
            return lineCircleCut(p1, p2, centreOf(*arc), arc->radius, target);
        return circleCircleCut(centreOf(*trimmedArc), trimmedArc->radius, centreOf(*arc),
                               arc->radius, target);
    }
    // Reached for a point or a null boundary; both callers deal with null before they call.
    return std::nullopt;
}

} // namespace

// Moves one end of a copy of the line, which may shorten or lengthen it. End 1 is the start; any
// other number moves the end.
std::optional<CadLine> trimLine(const CadLine &line, int end, const CadEntity *boundary,
                                const Point3 &target)
{
    // Compares addresses: an entity cannot be trimmed against itself.
    if (boundary == &line)
        return std::nullopt;
    const Vec p1 = startOf(line);
    const Vec p2 = endOf(line);
    std::optional<Vec> moved;
    if (!boundary) {
        const double squaredLength = (p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y);
        if (squaredLength <= 1e-05)
            return std::nullopt;
        const Vec b = xy(target);
        const double m =
            ((p1.y - p2.y) * (b.x - p1.x) + (p2.x - p1.x) * (b.y - p1.y)) / squaredLength;
        // The target dropped onto the infinite line: for (0,0)-(10,0) and a target of (14,3), m is
        // 0.3 and the end goes to (14,0).
        moved = Vec{b.x + (p2.y - p1.y) * m, b.y + (p1.x - p2.x) * m};
    } else {
        moved = trimPoint(p1, p2, true, nullptr, boundary, xy(target));
    }
    if (!moved)
        return std::nullopt;
    // The copy keeps the marked flag and the z of the end that stays; the moved end gets z 0.
    CadLine trimmed = line;
    if (end == 1) {
        trimmed.x1 = moved->x;
        trimmed.y1 = moved->y;
        trimmed.z1 = 0.0;
    } else {
        trimmed.x2 = moved->x;
        trimmed.y2 = moved->y;
        trimmed.z2 = 0.0;
    }
    return trimmed;
}

// Only one angle changes; centre, radius and z stay. Without a boundary, the target's direction
// from the centre sets the new angle, at whatever distance it lies.
std::optional<CadArc> trimArc(const CadArc &arc, int end, const CadEntity *boundary,
                              const Point3 &target)
{
    if (boundary == &arc)
        return std::nullopt;
    std::optional<Vec> moved = boundary ? trimPoint({}, {}, false, &arc, boundary, xy(target))
                                        : std::optional<Vec>(xy(target));
    if (!moved)
        return std::nullopt;
    const std::optional<double> angle = angleOf(*moved - centreOf(arc));
    if (!angle)
        return std::nullopt;
    CadArc trimmed = arc;
    if (end == 1)
        trimmed.startAngle = *angle;
    else
        trimmed.endAngle = *angle;
    // The new angle comes from a single turn and may fall on the wrong side of the other. Moving
    // the start of a 10 to 90 degree arc to 350 gives -10 to 90, so that the end stays at or above
    // the start, as CadArc requires.
    while (trimmed.startAngle > trimmed.endAngle)
        trimmed.startAngle -= kTwoPi;
    return trimmed;
}

} // namespace ruvize
