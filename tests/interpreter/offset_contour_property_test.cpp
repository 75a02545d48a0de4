#include "interpreter/offset_path.h"
#include "tests/interpreter/cycle_run_fixture.h"
#include "tests/interpreter/path_geometry.h"
#include "tests/interpreter/recording_sink.h"
#include "tests/support/path_sampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace ruvize {
namespace {

using testing::RecordingSink;
constexpr double pi = std::numbers::pi;

// One programmed move of a closed contour.
struct Element {
    bool arc = false;
    PlaneVector start;
    PlaneVector end;
    PlaneVector centre;
    double radius = 0.0;
    int direction = counterClockwise;
};

double angleOf(PlaneVector v)
{
    return testing::angleOf(v);
}

PlaneVector unit(PlaneVector v)
{
    return v * (1.0 / v.length());
}
PlaneVector leftOf(PlaneVector v)
{
    return {-v.y, v.x};
}

// A star-shaped polygon around the origin whose corners are rounded with tangent arcs, so the
// contour is smooth and its offset is exact everywhere. Dents give clockwise arcs.
std::optional<std::vector<Element>> roundedPolygon(std::mt19937 &random, double toolRadius,
                                                   bool sharp)
{
    std::uniform_int_distribution<int> corners(4, 8);
    std::uniform_real_distribution<double> unitRandom(0.0, 1.0);
    const int n = corners(random);
    std::vector<PlaneVector> v;
    for (int i = 0; i < n; ++i) {
        const double angle = (i + 0.3 * (unitRandom(random) - 0.5)) * 2.0 * pi / n;
        const double radius = 35.0 + 15.0 * unitRandom(random);
        v.push_back(PlaneVector{std::cos(angle), std::sin(angle)} * radius);
    }
    struct Corner {
        PlaneVector in, out, centre;
        double radius;
        int direction;
    };
    std::vector<Corner> rounded(n);
    std::vector<double> cut(n, 0.0);
    for (int i = 0; i < n; ++i) {
        const PlaneVector a = v[(i + n - 1) % n], b = v[i], c = v[(i + 1) % n];
        const PlaneVector uIn = unit(b - a), uOut = unit(c - b);
        const double turn = std::atan2(uIn.cross(uOut), uIn.dot(uOut));
        const double radius = sharp ? 0.0 : toolRadius + 1.0 + 5.0 * unitRandom(random);
        cut[i] = radius * std::tan(std::abs(turn) / 2.0);
        const double sign = turn > 0 ? 1.0 : -1.0;
        rounded[i] = {b - uIn * cut[i], b + uOut * cut[i],
                      b - uIn * cut[i] + leftOf(uIn) * (radius * sign), radius,
                      turn > 0 ? counterClockwise : clockwise};
    }
    for (int i = 0; i < n; ++i)
        if (cut[i] + cut[(i + 1) % n] > 0.8 * (v[(i + 1) % n] - v[i]).length())
            return std::nullopt;

    // Start and end in the middle of the first edge, so the contour closes on a straight.
    std::vector<Element> contour;
    PlaneVector at = (v[0] + v[1]) * 0.5;
    for (int k = 1; k <= n; ++k) {
        const Corner &corner = rounded[k % n];
        contour.push_back({false, at, corner.in, {}, 0.0, counterClockwise});
        if (!sharp)
            contour.push_back(
                {true, corner.in, corner.out, corner.centre, corner.radius, corner.direction});
        at = sharp ? corner.in : corner.out;
    }
    contour.push_back({false, at, (v[0] + v[1]) * 0.5, {}, 0.0, counterClockwise});
    return contour;
}

// The same star polygon with sharp corners, some of its sides bulged into arcs (outwards or
// inwards), so that lines and arcs meet at corners in every combination.
std::vector<Element> bulgedPolygon(std::mt19937 &random)
{
    std::vector<Element> contour = *roundedPolygon(random, 0.0, true);
    std::uniform_real_distribution<double> unitRandom(0.0, 1.0);
    // The closing straight starts and ends mid-side; the corner-to-corner sides may bulge.
    for (std::size_t k = 1; k + 1 < contour.size(); ++k) {
        if (unitRandom(random) < 0.3)
            continue;
        Element &e = contour[k];
        const PlaneVector chord = e.end - e.start;
        const double c = chord.length();
        const double sagitta =
            (unitRandom(random) < 0.5 ? -1.0 : 1.0) * c * (0.05 + 0.2 * unitRandom(random));
        const double radius = (c * c / 4.0 + sagitta * sagitta) / (2.0 * std::abs(sagitta));
        const PlaneVector middle = (e.start + e.end) * 0.5;
        // A positive sagitta bulges to the right of the direction of travel (outwards on a
        // clockwise polygon), with the centre on the left: a counter-clockwise arc.
        const PlaneVector right = PlaneVector{chord.y, -chord.x} * (1.0 / c);
        const PlaneVector apex = middle + right * sagitta;
        e.arc = true;
        e.radius = radius;
        e.centre = apex - right * (sagitta > 0 ? radius : -radius);
        e.direction = sagitta > 0 ? counterClockwise : clockwise;
    }
    return contour;
}

std::vector<Element> reversed(const std::vector<Element> &contour)
{
    std::vector<Element> back;
    for (auto it = contour.rbegin(); it != contour.rend(); ++it) {
        Element e = *it;
        std::swap(e.start, e.end);
        e.direction = e.direction == clockwise ? counterClockwise : clockwise;
        back.push_back(e);
    }
    return back;
}

// The point at a fraction of the way along an element.
PlaneVector pointAlong(const Element &e, double t)
{
    if (!e.arc)
        return e.start + (e.end - e.start) * t;
    const double a0 = angleOf(e.start - e.centre);
    double sweep = angleOf(e.end - e.centre) - a0;
    if (e.direction == counterClockwise && sweep < 0)
        sweep += 2 * pi;
    if (e.direction == clockwise && sweep > 0)
        sweep -= 2 * pi;
    const double a = a0 + sweep * t;
    return e.centre + PlaneVector{std::cos(a), std::sin(a)} * e.radius;
}

// Which side of an element's whole line or circle a point is on.
double sideOf(const Element &e, PlaneVector p)
{
    if (!e.arc)
        return unit(e.end - e.start).cross(p - e.start);
    return (p - e.centre).length() - e.radius;
}

// Bulged sides next to a sharp corner can cross each other just past it; such a contour cuts
// itself and has no valid offset.
bool neighboursCross(const std::vector<Element> &contour)
{
    for (std::size_t k = 0; k + 1 < contour.size(); ++k) {
        const Element &a = contour[k], &b = contour[k + 1];
        for (const auto &[from, to, reverse] :
             {std::tuple{&a, &b, false}, std::tuple{&b, &a, true}}) {
            bool above = false, below = false;
            for (int i = 1; i <= 200; ++i) {
                const double t = reverse ? 1.0 - i / 200.0 : i / 200.0;
                const double side = sideOf(*from, pointAlong(*to, t));
                above = above || side > 1e-9;
                below = below || side < -1e-9;
            }
            if (above && below)
                return true;
        }
    }
    return false;
}

NextMove lookAhead(const Element &e)
{
    NextMove next;
    next.kind = e.arc ? NextMove::Kind::Arc : NextMove::Kind::Straight;
    next.end = withZ(e.end, 0.0);
    next.centre = withZ(e.centre, 0.0);
    next.radius = e.radius;
    next.startAngle = angleOf(e.start - e.centre);
    next.direction = e.direction;
    return next;
}

// Distance of p from one element, and how far left of the element's direction it lies (a
// negative value: right of it). Beyond the end of a straight both are measured from the end.
struct Nearest {
    double distance;
    double left;
};

Nearest nearestOn(const Element &e, PlaneVector p)
{
    if (!e.arc) {
        const PlaneVector d = e.end - e.start;
        const double t = std::clamp((p - e.start).dot(d) / d.dot(d), 0.0, 1.0);
        const PlaneVector foot = e.start + d * t;
        return {(p - foot).length(), unit(d).cross(p - foot)};
    }
    const double a0 = angleOf(e.start - e.centre);
    const double a1 = angleOf(e.end - e.centre);
    const double ap = angleOf(p - e.centre);
    const double turn = 2.0 * pi;
    const auto ccwSpan = [&](double from, double to) {
        return std::fmod(to - from + 2 * turn, turn);
    };
    const bool within = e.direction == counterClockwise ? ccwSpan(a0, ap) <= ccwSpan(a0, a1)
                                                        : ccwSpan(ap, a0) <= ccwSpan(a1, a0);
    const double fromCentre = (p - e.centre).length();
    const double inside = e.radius - fromCentre;
    const double left = e.direction == counterClockwise ? inside : -inside;
    if (within)
        return {std::abs(inside), left};
    // Beyond its ends an arc is measured like a straight: from the nearer end, and the side
    // against its tangent there.
    const double toStart = (p - e.start).length(), toEnd = (p - e.end).length();
    const PlaneVector end = toStart < toEnd ? e.start : e.end;
    const PlaneVector radial = unit(end - e.centre);
    const PlaneVector tangent =
        e.direction == counterClockwise ? leftOf(radial) : leftOf(radial) * -1.0;
    return {std::min(toStart, toEnd), tangent.cross(p - end)};
}

// The distance from the whole contour, and the side: near a corner both moves that meet there
// are equally near, and the side is judged against both together.
struct ContourDistance {
    double distance;
    bool left;
};

ContourDistance nearestOn(const std::vector<Element> &contour, PlaneVector p)
{
    double best = 1e300;
    for (const Element &e : contour)
        best = std::min(best, nearestOn(e, p).distance);
    double left = 0.0;
    for (const Element &e : contour) {
        const Nearest here = nearestOn(e, p);
        if (here.distance < best + 1e-6)
            left += here.left;
    }
    return {best, left > 0.0};
}

// Runs the contour through the compensation as the interpreter does: each move joined to
// the next, a straight move onto every returned end.
std::vector<PlaneVector> compensate(const std::vector<Element> &contour, CompensationSide side,
                                    double r, bool &failed)
{
    const PlaneVector d0 = unit(contour.front().end - contour.front().start);
    const PlaneVector n0 = leftOf(d0) * (side == CompensationSide::Left ? r : -r);
    PathPoint tool = withZ(contour.front().start + n0, 0.0);
    RecordingSink sink;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const Element &e = contour[i];
        const NextMove next = i + 1 < contour.size() ? lookAhead(contour[i + 1]) : NextMove{};
        const OffsetStart start{side, r, withZ(e.start, 0.0), tool};
        const OffsetEnd end =
            e.arc ? offsetArc(start, withZ(e.end, 0.0), withZ(e.centre, 0.0), e.radius,
                              angleOf(e.end - e.centre), e.direction, next, sink)
                  : offsetLine(start, withZ(e.end, 0.0), next, sink);
        if (end.error) {
            failed = true;
            return {};
        }
        sink.feedTo(end.end);
        tool = end.end;
    }
    return testing::samplePath(contour.front().start + n0, sink.calls, 0.05);
}

struct ContourRun {
    CompensationSide side;
    double toolRadius;
    bool clockwiseContour;
};

std::vector<ContourRun> allRuns()
{
    std::vector<ContourRun> runs;
    for (CompensationSide side : {CompensationSide::Left, CompensationSide::Right})
        for (double r : {0.1, 0.5, 2.0, 5.0, 8.0})
            for (bool cw : {false, true})
                runs.push_back({side, r, cw});
    return runs;
}

class CompensatedContour : public ::testing::TestWithParam<ContourRun> {};

TEST_P(CompensatedContour, SmoothContoursStayAtToolRadiusOnTheToolSide)
{
    const ContourRun run = GetParam();
    std::mt19937 random(
        1234u + static_cast<unsigned>(static_cast<int>(run.side) * 100 + run.toolRadius * 10));
    int checked = 0;
    for (int attempt = 0; attempt < 200 && checked < 12; ++attempt) {
        std::optional<std::vector<Element>> contour = roundedPolygon(random, run.toolRadius, false);
        if (!contour)
            continue;
        if (run.clockwiseContour)
            contour = reversed(*contour);
        ++checked;
        bool failed = false;
        const std::vector<PlaneVector> points =
            compensate(*contour, run.side, run.toolRadius, failed);
        ASSERT_FALSE(failed);
        for (const PlaneVector p : points) {
            const ContourDistance nearest = nearestOn(*contour, p);
            ASSERT_NEAR(nearest.distance, run.toolRadius, 0.01) << "at " << p.x << ", " << p.y;
            ASSERT_EQ(nearest.left, run.side == CompensationSide::Left)
                << "at " << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(checked, 12);
}

TEST_P(CompensatedContour, SharpPolygonsNeverCutIntoThePath)
{
    const ContourRun run = GetParam();
    std::mt19937 random(
        99u + static_cast<unsigned>(static_cast<int>(run.side) * 100 + run.toolRadius * 10));
    for (int i = 0; i < 12; ++i) {
        std::vector<Element> contour = *roundedPolygon(random, run.toolRadius, true);
        if (run.clockwiseContour)
            contour = reversed(contour);
        bool failed = false;
        const std::vector<PlaneVector> points =
            compensate(contour, run.side, run.toolRadius, failed);
        ASSERT_FALSE(failed);
        for (const PlaneVector p : points) {
            const ContourDistance nearest = nearestOn(contour, p);
            ASSERT_GE(nearest.distance, run.toolRadius - 0.01) << "at " << p.x << ", " << p.y;
            ASSERT_EQ(nearest.left, run.side == CompensationSide::Left)
                << "at " << p.x << ", " << p.y;
        }
    }
}

TEST_P(CompensatedContour, CornersBetweenLinesAndArcsNeverCutIntoThePath)
{
    const ContourRun run = GetParam();
    std::mt19937 random(
        7u + static_cast<unsigned>(static_cast<int>(run.side) * 100 + run.toolRadius * 10));
    int checked = 0;
    for (int attempt = 0; attempt < 400 && checked < 12; ++attempt) {
        std::optional<std::vector<Element>> sharp = roundedPolygon(random, run.toolRadius, true);
        if (!sharp)
            continue;
        std::vector<Element> contour = bulgedPolygon(random);
        if (neighboursCross(contour))
            continue;
        if (run.clockwiseContour)
            contour = reversed(contour);
        // A notch narrower than the tool is refused; that is a right answer too.
        bool failed = false;
        const std::vector<PlaneVector> points =
            compensate(contour, run.side, run.toolRadius, failed);
        if (failed)
            continue;
        ++checked;
        for (const PlaneVector p : points) {
            const ContourDistance nearest = nearestOn(contour, p);
            ASSERT_GE(nearest.distance, run.toolRadius - 0.01) << "at " << p.x << ", " << p.y;
            ASSERT_EQ(nearest.left, run.side == CompensationSide::Left)
                << "at " << p.x << ", " << p.y;
        }
    }
    EXPECT_EQ(checked, 12);
}

INSTANTIATE_TEST_SUITE_P(SidesToolsDirections, CompensatedContour, ::testing::ValuesIn(allRuns()));

// The contour from its second element on, with the two halves of its first side made one: it
// then starts and closes at a corner.
std::vector<Element> startingAtACorner(const std::vector<Element> &contour)
{
    std::vector<Element> rotated(contour.begin() + 1, contour.end() - 1);
    Element side = contour.back();
    side.end = contour.front().end;
    rotated.push_back(side);
    return rotated;
}

// A counter-clockwise square of side 60 with a rectangular notch in its bottom side, cut out
// of the square or standing out of it, of any width and depth: narrower than the tool, its
// sides leave the tool no room.
std::vector<Element> notchedSquare(std::mt19937 &random, double toolRadius)
{
    std::uniform_real_distribution<double> unitRandom(0.0, 1.0);
    const double width = 0.5 + 4.0 * toolRadius * unitRandom(random);
    const double depth =
        (unitRandom(random) < 0.5 ? -1.0 : 1.0) * (1.0 + 14.0 * unitRandom(random));
    const double left = 10.0 + (40.0 - width) * unitRandom(random);
    const std::vector<PlaneVector> corners = {
        {0, 0},  {left, 0}, {left, depth}, {left + width, depth}, {left + width, 0},
        {60, 0}, {60, 60},  {0, 60}};
    std::vector<Element> contour;
    for (std::size_t i = 0; i < corners.size(); ++i)
        contour.push_back(
            {false, corners[i], corners[(i + 1) % corners.size()], {}, 0.0, counterClockwise});
    return contour;
}

std::string coordinate(char axis, double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c%.6f", axis, value);
    return text;
}

// The contour as a program: compensation on, a rapid approach from far out at a safe height,
// a plunge at its start, the contour, a retract and G40.
std::vector<std::string> contourProgram(const std::vector<Element> &contour, CompensationSide side)
{
    const PlaneVector start = contour.front().start;
    std::vector<std::string> lines = {
        "N5 T4 M06", side == CompensationSide::Left ? "N6 G41" : "N6 G42", "N7 G00 X-150 Y-150 Z5",
        "N8 G00 " + coordinate('X', start.x) + coordinate('Y', start.y), "N9 G01 Z-1"};
    int number = 10;
    for (const Element &e : contour) {
        std::string line = "N" + std::to_string(number++) + " ";
        if (e.arc)
            line += std::string(e.direction == clockwise ? "G02 " : "G03 ") +
                    coordinate('X', e.end.x) + coordinate('Y', e.end.y) +
                    coordinate('I', e.centre.x - e.start.x) +
                    coordinate('J', e.centre.y - e.start.y);
        else
            line += "G01 " + coordinate('X', e.end.x) + coordinate('Y', e.end.y);
        lines.push_back(line);
    }
    lines.push_back("N" + std::to_string(number++) + " G00 Z5");
    lines.push_back("N" + std::to_string(number++) + " G40");
    lines.push_back("N" + std::to_string(number) + " M02");
    return lines;
}

enum class Shape { Sharp, Bulged, Notched };

struct ContourProgramRun {
    Shape shape;
    CompensationSide side;
    double toolRadius;
    bool clockwiseContour;
};

void PrintTo(const ContourProgramRun &c, std::ostream *out)
{
    static const char *const shapes[] = {"sharp", "bulged", "notched"};
    *out << shapes[static_cast<int>(c.shape)]
         << (c.side == CompensationSide::Left ? " left" : " right") << " R" << c.toolRadius
         << (c.clockwiseContour ? " clockwise" : " counter-clockwise");
}

class CompensatedContourProgram : public ::testing::TestWithParam<ContourProgramRun> {};

// Whole programs through the interpreter, starting and closing at a corner: below the
// surface the tool never comes nearer the contour than its radius and stays on its side. A
// contour the tool cannot follow is refused before the tool comes too near; most can be cut.
TEST_P(CompensatedContourProgram, NeverComesNearerTheContourThanTheToolRadius)
{
    const ContourProgramRun c = GetParam();
    std::mt19937 random(31u +
                        static_cast<unsigned>(static_cast<int>(c.shape) * 1000 +
                                              static_cast<int>(c.side) * 100 + c.toolRadius * 10));
    int run = 0, cut = 0;
    for (int attempt = 0; attempt < 400 && run < 12; ++attempt) {
        std::vector<Element> contour;
        if (c.shape == Shape::Notched) {
            contour = notchedSquare(random, c.toolRadius);
        } else {
            std::optional<std::vector<Element>> sharp = roundedPolygon(random, c.toolRadius, true);
            if (!sharp)
                continue;
            contour = c.shape == Shape::Sharp ? *sharp : bulgedPolygon(random);
            if (neighboursCross(contour))
                continue;
            contour = startingAtACorner(contour);
        }
        if (c.clockwiseContour)
            contour = reversed(contour);
        ++run;
        testing::CycleRun program;
        program.program.tools[4] = ToolData{1, true, 2.0 * c.toolRadius, 0.0};
        testing::PathSampler path;
        program.executor.addSink(&path);
        const std::vector<std::string> lines = contourProgram(contour, c.side);
        const RunOutcome outcome = program.run(lines);
        std::string listing;
        for (const std::string &line : lines)
            listing += line + "\n";
        for (const Point3 &p : path.points) {
            if (p.z > -0.5)
                continue;
            const ContourDistance nearest = nearestOn(contour, planeOf(p));
            ASSERT_GE(nearest.distance, c.toolRadius - 0.01) << "at " << p.x << ", " << p.y << "\n"
                                                             << listing;
            ASSERT_EQ(nearest.left, c.side == CompensationSide::Left)
                << "at " << p.x << ", " << p.y << "\n"
                << listing;
        }
        if (outcome.message == "M02 PROGRAM END") {
            ++cut;
            continue;
        }
        EXPECT_EQ(outcome.message, tooLargeForTheContourMessage) << listing;
    }
    EXPECT_EQ(run, 12);
    EXPECT_GT(cut, 3);
}

std::vector<ContourProgramRun> allProgramRuns()
{
    std::vector<ContourProgramRun> runs;
    for (Shape shape : {Shape::Sharp, Shape::Bulged, Shape::Notched})
        for (CompensationSide side : {CompensationSide::Left, CompensationSide::Right})
            for (double r : {0.5, 2.0, 5.0})
                for (bool cw : {false, true})
                    runs.push_back({shape, side, r, cw});
    return runs;
}

INSTANTIATE_TEST_SUITE_P(ShapesSidesToolsDirections, CompensatedContourProgram,
                         ::testing::ValuesIn(allProgramRuns()));

} // namespace
} // namespace ruvize
