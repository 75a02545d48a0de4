#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "tests/wizards/wizard_run.h"
#include "wizards/accepted_values.h"
#include "wizards/block_inserters.h"
#include "wizards/contour.h"
#include "wizards/contour_chain.h"
#include "wizards/pocket_drill.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace ruvize {
namespace {

using testing::WizardRun;

// Dialog values drawn within each field's range, as the dialog would let them through (a
// value its checks refuse is drawn again). Positions and heights are drawn within the travel
// that the Initialize lines' G50 leaves the machine: the soft limits depend on the machine
// and the origin in force, which no dialog can know.
class Operator {
public:
    explicit Operator(unsigned seed) : random_(seed) {}

    double real(double low, double high)
    {
        return std::uniform_real_distribution<>(low, high)(random_);
    }
    int integer(int low, int high) { return std::uniform_int_distribution<>(low, high)(random_); }
    bool coin() { return integer(0, 1) == 1; }

    // A feed field of range 1e-05 to 500 (program units) that the dialog accepted.
    double feed(const WizardUnits &units, double low = 1e-05)
    {
        for (;;) {
            // Small feeds are where the refusals lie: draw them often.
            const double shown = coin() ? real(low, 2.0) : real(low, 500.0);
            if (feedAccepted(shown, units))
                return shown;
        }
    }
    // A height in millimetres within the travel.
    double height() { return real(-300.0, 300.0); }
    Point3 point() { return {real(-200.0, 200.0), real(-200.0, 200.0), real(-50.0, 50.0)}; }

    // The Initialize dialog: G50 far enough out that every drawn position is reachable.
    InitializeValues initialize(Units programUnits, const WizardUnits &units)
    {
        InitializeValues v;
        v.units = programUnits;
        v.tool.tool = integer(1, 8);
        // The travel runs from the G50 position down by 1000 mm on every axis.
        v.tool.g50X = real(260.0, 740.0) * units.factor;
        v.tool.g50Y = real(260.0, 740.0) * units.factor;
        v.tool.g50Z = real(310.0, 650.0) * units.factor;
        v.tool.spindleSpeed = integer(1, 5000);
        v.tool.direction = integer(0, 1);
        v.feed = feed(units, 0.0001);
        return v;
    }

private:
    std::mt19937 random_;
};

class WizardRunsProperty : public ::testing::TestWithParam<Units> {
protected:
    void startProgram(Operator &op)
    {
        units = WizardUnits::of(GetParam());
        run->program.setUnits(GetParam());
        for (int tool = 1; tool <= 8; ++tool)
            // Offsets of tools shorter than the one the origin was set with: a longer tool would
            // stand above the top of the travel at the origin, where G52 takes it.
            run->defineTool(tool, op.real(1.0, 10.0), op.real(-40.0, 0.0));
        run->insert(initializeLines(op.initialize(GetParam(), units), units));
    }
    void endProgram(Operator &op)
    {
        ToolChangeValues change{op.integer(1, 8),    1000 * units.factor, 1000 * units.factor,
                                1000 * units.factor, op.integer(1, 5000), op.integer(0, 1)};
        run->insert(toolChangeLines(change, units));
        run->insert({commentLine("END OF PART"), programmedHaltLine()});
        run->insert(terminateLines());
    }
    void expectRunsToTheEnd(int trial)
    {
        EXPECT_EQ(run->simulate(), "M02 PROGRAM END")
            << "trial " << trial << " line " << run->outcome.line + 1 << "\n"
            << run->listing();
    }

    std::unique_ptr<WizardRun> run;
    WizardUnits units;
};

// A rectangle with rounded corners: four lines and four quarter arcs, in list order around.
// An inch drawing is dimensioned in thousandths: the lines then meet their arcs exactly at
// the three decimals of the program. (Off that grid, the rounding can turn a tangent join of
// a compensated contour into a corner the interpreter refuses.)
void roundedRectangle(NcProgram &program, Operator &op, const WizardUnits &units, Point3 &start)
{
    auto size = [&](double low, double high) {
        const double millimetres = op.real(low, high);
        return units.inches ? std::round(millimetres * units.factor * 1000.0) / 1000.0 * 25.4
                            : millimetres;
    };
    const double x = size(-150.0, 50.0), y = size(-150.0, 50.0);
    const double w = size(30.0, 100.0), h = size(30.0, 100.0), r = size(10.0, 15.0);
    const double pi = std::numbers::pi;
    program.addEntity(std::make_unique<CadLine>(Point3{x + r, y, 0}, Point3{x + w - r, y, 0}));
    program.addEntity(std::make_unique<CadArc>(Point3{x + w - r, y + r, 0}, r, 1.5 * pi, 2 * pi));
    program.addEntity(
        std::make_unique<CadLine>(Point3{x + w, y + r, 0}, Point3{x + w, y + h - r, 0}));
    program.addEntity(std::make_unique<CadArc>(Point3{x + w - r, y + h - r, 0}, r, 0, 0.5 * pi));
    program.addEntity(
        std::make_unique<CadLine>(Point3{x + w - r, y + h, 0}, Point3{x + r, y + h, 0}));
    program.addEntity(std::make_unique<CadArc>(Point3{x + r, y + h - r, 0}, r, 0.5 * pi, pi));
    program.addEntity(std::make_unique<CadLine>(Point3{x, y + h - r, 0}, Point3{x, y + r, 0}));
    program.addEntity(std::make_unique<CadArc>(Point3{x + r, y + r, 0}, r, pi, 1.5 * pi));
    start = program.entityAt(op.integer(0, 7))->endPoint(op.integer(1, 2));
}

TEST_P(WizardRunsProperty, ContoursRunToTheEnd)
{
    for (int trial = 0; trial < 100; ++trial) {
        run = std::make_unique<WizardRun>();
        Operator op(1000 + trial);
        startProgram(op);
        Point3 start;
        roundedRectangle(run->program, op, units, start);
        ContourChain chain(run->program, start);
        ASSERT_TRUE(chain.chainAutomatically(
            [&](CadEntity &) { return op.coin() ? ChainAnswer::Yes : ChainAnswer::No; }));
        std::vector<const CadEntity *> path = chain.path();
        if (op.coin())
            path.resize(op.integer(1, 7)); // an open contour
        ContourSettings s;
        s.feed = op.feed(units);
        do {
            s.initialDepth = op.height();
            // Mostly cutting downwards, sometimes from below the final depth (no passes).
            s.finalDepth = op.integer(0, 5) == 0
                               ? op.height()
                               : std::max(-300.0, s.initialDepth - op.real(0, 100));
            s.depthPerPass = op.coin() ? op.real(1e-05, 500.0) : op.real(1.0, 50.0);
        } while (contourPassCount(s.initialDepth, s.finalDepth, s.depthPerPass) >
                 kMaximumContourPasses);
        s.retractHeight = op.height();
        s.compensation = op.integer(0, 2);
        run->insert(contourLines(s, {op.point(), start, path, op.point()}, units));
        endProgram(op);
        expectRunsToTheEnd(trial);
        if (HasFailure())
            return;
    }
}

TEST_P(WizardRunsProperty, RapidAndFeedMovesRunToTheEnd)
{
    for (int trial = 0; trial < 60; ++trial) {
        run = std::make_unique<WizardRun>();
        Operator op(4000 + trial);
        startProgram(op);
        const double feed = op.feed(units);
        for (int move = op.integer(1, 6); move > 0; --move)
            run->insert(
                {op.coin() ? rapidLine(op.point(), units) : feedLine(op.point(), feed, units)});
        endProgram(op);
        expectRunsToTheEnd(trial);
        if (HasFailure())
            return;
    }
}

PocketSettings pocketSettings(Operator &op, const WizardUnits &units)
{
    PocketSettings s;
    s.feed = op.feed(units);
    s.plungeFeed = op.feed(units) / units.factor;
    s.retractHeight = op.height();
    do {
        s.initialDepth = op.height();
        s.finalDepth = op.height();
        s.depthPerPass = op.coin() ? op.real(-1000.0, 1000.0) : op.real(0.01, 20.0);
    } while (!pocketLevelsAccepted(s.initialDepth, s.finalDepth, s.depthPerPass, units));
    s.compensation = op.integer(0, 2);
    return s;
}

TEST_P(WizardRunsProperty, PocketsRunToTheEnd)
{
    for (int trial = 0; trial < 60; ++trial) {
        run = std::make_unique<WizardRun>();
        Operator op(2000 + trial);
        startProgram(op);
        for (int pocket = 0; pocket < 3; ++pocket) {
            const PocketSettings s = pocketSettings(op, units);
            const Point3 a = op.point(), b = op.point(), c = op.point();
            switch (op.integer(0, 2)) {
            case kRectangularPocket:
                run->insert(rectangularPocketLines(s, a, b, units));
                break;
            case kCircularPocket: {
                // A circle round a centre near the middle, to stay within the travel.
                const Point3 centre{a.x / 2, a.y / 2, a.z};
                const double radius = op.coin() ? op.real(0.0, 0.1) : op.real(0.0, 100.0);
                const double angle = op.real(0.0, 2 * std::numbers::pi);
                const Point3 on{centre.x + radius * std::cos(angle),
                                centre.y + radius * std::sin(angle), 0.0};
                if (circularPocketCuttable(centre, on, units))
                    run->insert(circularPocketLines(s, centre, on, units));
                break;
            }
            default:
                run->insert(triangularPocketLines(s, a, b, c, units));
            }
        }
        endProgram(op);
        expectRunsToTheEnd(trial);
        if (HasFailure())
            return;
    }
}

TEST_P(WizardRunsProperty, DrilledHolesRunToTheEnd)
{
    for (int trial = 0; trial < 60; ++trial) {
        run = std::make_unique<WizardRun>();
        Operator op(3000 + trial);
        startProgram(op);
        for (int wizardRun = 0; wizardRun < 2; ++wizardRun) {
            DrillSettings s;
            s.codeIndex = op.integer(0, kDrillCodeCount - 1);
            s.feed = op.feed(units);
            s.retractHeight = op.height();
            s.depth = op.height();
            // The third field runs from 2 mm to 2000 program units; a relief is a sideways
            // move at the bottom and stays within the travel.
            const double most = drillCode(s.codeIndex).code == 76 ? 40.0 : 2000.0 / units.factor;
            do
                s.thirdValue = op.coin() ? op.real(2.0, 4.0) : op.real(2.0, most);
            while (drillCodePecks(s.codeIndex) &&
                   !peckAccepted(s.thirdValue * units.factor, units));
            run->insert({drillCycleLine(s, op.point(), units)});
            for (int hole = op.integer(0, 4); hole > 0; --hole)
                run->insert({drillRepeatLine(s, op.point(), units)});
        }
        endProgram(op);
        expectRunsToTheEnd(trial);
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Units, WizardRunsProperty,
                         ::testing::Values(Units::Millimetres, Units::Inches));

} // namespace
} // namespace ruvize
