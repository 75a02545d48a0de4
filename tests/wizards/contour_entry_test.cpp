// The contour wizard's programs with cutter compensation, run as Simulate runs them: how the
// tool gets onto the contour from the approach point, whatever the direction it comes from.
#include "cad/cad_line.h"
#include "tests/support/path_sampler.h"
#include "tests/wizards/wizard_run.h"
#include "wizards/block_inserters.h"
#include "wizards/contour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace ruvize {
namespace {

using testing::PathSampler;
using testing::WizardRun;

// A 2 x 1 inch rectangle from the origin, counter-clockwise, so that every coordinate is
// exact in both units; the tool is a quarter inch across.
constexpr double kWidth = 50.8, kHeight = 25.4, kToolRadius = 3.175, kRetract = 10.16;

double distanceToSide(Point3 p, Point3 a, Point3 b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - dx * t, p.y - a.y - dy * t);
}

enum class Approach { Reversing, Shallow, Perpendicular, Acute };

struct EntryCase {
    Approach approach;
    int compensation;
    Units units;
    bool closed;
};

void PrintTo(const EntryCase &c, std::ostream *out)
{
    static const char *const approaches[] = {"reversing", "shallow", "perpendicular", "acute"};
    static const char *const sides[] = {"none", "left", "right"};
    *out << approaches[static_cast<int>(c.approach)] << " " << sides[c.compensation] << " "
         << (c.units == Units::Inches ? "inch" : "mm") << (c.closed ? " closed" : " open");
}

// Where the tool comes from to the start (0, 0) of the bottom side, which runs along +X: from
// the G50 point up to the right, the reversing approach turns back at its approach point.
Point3 approachPoint(Approach approach)
{
    switch (approach) {
    case Approach::Reversing:
        return {-10.16, -10.16, 0};
    case Approach::Shallow:
        return {-10.16, -5.08, 0};
    case Approach::Perpendicular:
        return {0, -10.16, 0};
    case Approach::Acute:
        return {20.32, -10.16, 0};
    }
    return {};
}

class ContourEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ContourEntry, TheToolReachesTheContourWithoutJumpingAndNeverCutsIntoIt)
{
    const EntryCase c = GetParam();
    WizardRun run;
    PathSampler path;
    run.executor.addSink(&path);
    const WizardUnits units = WizardUnits::of(c.units);
    run.program.setUnits(c.units);
    run.defineTool(1, 2 * kToolRadius);
    InitializeValues init;
    init.units = c.units;
    init.tool = {1,    101.6 * units.factor, 101.6 * units.factor, 50.8 * units.factor,
                 1000, kSpindleForward};
    init.feed = c.units == Units::Inches ? 8.0 : 200.0; // as shown
    run.insert(initializeLines(init, units));

    const Point3 corners[] = {{0, 0, 0}, {kWidth, 0, 0}, {kWidth, kHeight, 0}, {0, kHeight, 0}};
    std::vector<CadLine> sides;
    for (int i = 0; i < 4; ++i)
        sides.emplace_back(corners[i], corners[(i + 1) % 4]);
    ContourPath contour{approachPoint(c.approach), {0, 0, 0}, {}, {-10.16, 35.56, 0}};
    for (int i = 0; i < (c.closed ? 4 : 3); ++i)
        contour.chain.push_back(&sides[i]);
    const ContourSettings settings{init.feed, 0.0, -5.08, 2.54, kRetract, c.compensation};
    run.insert(contourLines(settings, contour, units));
    run.insert(terminateLines());

    ASSERT_EQ(run.simulate(), "M02 PROGRAM END") << run.listing();
    if (c.compensation == kCompensationNone)
        return;
    // Below the retract height the tool cuts: never nearer the contour than its radius, and
    // on its side (G41 inside the counter-clockwise rectangle, G42 outside).
    const int last = c.closed ? 4 : 3;
    for (const Point3 &p : path.points) {
        if (p.z > kRetract - 0.001)
            continue;
        double nearest = 1e300;
        for (int i = 0; i < last; ++i)
            nearest = std::min(nearest, distanceToSide(p, corners[i], corners[(i + 1) % 4]));
        ASSERT_GE(nearest, kToolRadius - 0.01) << "at " << p.x << ", " << p.y << ", " << p.z << "\n"
                                               << run.listing();
        if (c.closed) {
            const bool inside = p.x > 0 && p.x < kWidth && p.y > 0 && p.y < kHeight;
            ASSERT_EQ(inside, c.compensation == kCompensationLeft)
                << "at " << p.x << ", " << p.y << ", " << p.z << "\n"
                << run.listing();
        }
    }
}

std::vector<EntryCase> allEntries()
{
    std::vector<EntryCase> cases;
    for (Approach approach :
         {Approach::Reversing, Approach::Shallow, Approach::Perpendicular, Approach::Acute})
        for (int compensation : {kCompensationNone, kCompensationLeft, kCompensationRight})
            for (Units units : {Units::Millimetres, Units::Inches})
                for (bool closed : {true, false})
                    cases.push_back({approach, compensation, units, closed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ApproachesSidesUnits, ContourEntry, ::testing::ValuesIn(allEntries()));

} // namespace
} // namespace ruvize
