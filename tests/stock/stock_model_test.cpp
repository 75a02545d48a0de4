// The cut part on worked cases whose shape is known in closed form, run through the real
// interpreter so that cycles and arcs reach the model as the moves they make.
#include "stock_run.h"

#include "document/tool_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ruvize::testing {
namespace {

constexpr double kPi = std::numbers::pi;

const std::vector<std::string> kStart{"N3 T1 M06", "N4 S1000 M03"};

std::vector<std::string> withStart(std::vector<std::string> lines)
{
    lines.insert(lines.begin(), kStart.begin(), kStart.end());
    return lines;
}

// The width of the cut (below the top) along a line through (x, y) in direction (dx, dy),
// sampled finely.
double cutWidth(const HeightMap &map, double x, double y, double dx, double dy)
{
    double width = 0.0;
    constexpr double kStep = 0.005;
    for (double s = -10.0; s <= 10.0; s += kStep) {
        if (heightAt(map, x + s * dx, y + s * dy) < -1e-6)
            width += kStep;
    }
    return width;
}

TEST(StockModel, StraightSlotHasTheToolsWidthDepthAndVolume)
{
    const StockRun run =
        runStock(withStart({"N10 G00 X5 Y20 Z2", "N20 G01 Z-2 F200", "N30 X35", "N40 G00 Z5"}),
                 {tool(ToolType::End, 6.0)}, 0.1);
    ASSERT_TRUE(run.outcome.programEnd) << run.outcome.message;
    const HeightMap &map = run.stock->map();
    EXPECT_NEAR(cutWidth(map, 20.0, 20.0, 0.0, 1.0), 6.0, 0.1);
    EXPECT_FLOAT_EQ(heightAt(map, 20.0, 20.0), -2.0f);
    EXPECT_FLOAT_EQ(heightAt(map, 20.0, 23.2), 0.0f);
    const double expected = (30.0 * 6.0 + kPi * 9.0) * 2.0;
    EXPECT_NEAR(run.stock->removedVolume(), expected, expected * 0.01);
    EXPECT_NEAR(map.removedVolume(), run.stock->removedVolume(), 1e-6 * expected);
    EXPECT_TRUE(run.stock->warnings().empty());
}

TEST(StockModel, BallNoseGrooveHasARoundCrossSection)
{
    const StockRun run =
        runStock(withStart({"N10 G00 X5 Y20 Z2", "N20 G01 Z-2 F200", "N30 X35", "N40 G00 Z5"}),
                 {tool(ToolType::BallNose, 6.0)}, 0.05);
    const HeightMap &map = run.stock->map();
    for (double d : {0.0, 0.5, 1.0, 1.5, 2.0, 2.5}) {
        SCOPED_TRACE(d);
        // The cell centre's distance from the groove's axis.
        const double y = map.cellY(static_cast<int>((20.0 + d) / map.cellDepth()));
        const double offset = y - 20.0;
        EXPECT_NEAR(heightAt(map, 20.0, y), -2.0 + 3.0 - std::sqrt(9.0 - offset * offset), 1e-4);
    }
    EXPECT_FLOAT_EQ(heightAt(map, 20.0, 23.0), 0.0f);
}

TEST(StockModel, RadiusToolGrooveHasAFlatMiddleAndQuarterDiameterCorners)
{
    // A 10 mm bull nose with 2.5 mm corners along a diagonal, so that the corners are found by
    // the search along the move, not at its ends.
    const StockRun run =
        runStock(withStart({"N10 G00 X5 Y5 Z2", "N20 G01 Z-2 F200", "N30 X35 Y35", "N40 G00 Z5"}),
                 {tool(ToolType::Radius, 10.0)}, 0.05);
    const HeightMap &map = run.stock->map();
    for (double d : {0.0, 1.5, 2.4, 3.0, 3.7, 4.3}) {
        SCOPED_TRACE(d);
        const int column = static_cast<int>((20.0 - d / std::sqrt(2.0)) / map.cellWidth());
        const int row = static_cast<int>((20.0 + d / std::sqrt(2.0)) / map.cellDepth());
        // The cell centre's distance from the groove's axis.
        const double offset = std::fabs(map.cellY(row) - map.cellX(column)) / std::sqrt(2.0);
        const double corner = offset - 2.5;
        const double expected =
            corner <= 0.0 ? -2.0 : -2.0 + 2.5 - std::sqrt(2.5 * 2.5 - corner * corner);
        EXPECT_NEAR(map.height(column, row), std::min(expected, 0.0), 1e-4);
    }
}

TEST(StockModel, DrilledHoleEndsInThe118DegreeCone)
{
    const StockRun run = runStock(withStart({"N10 G00 X20 Y20 Z5", "N20 G81 X20 Y20 Z-5 R2 F100"}),
                                  {tool(ToolType::Drill, 6.0)}, 0.05);
    ASSERT_TRUE(run.outcome.programEnd) << run.outcome.message;
    const HeightMap &map = run.stock->map();
    const double slope = 1.0 / std::tan(59.0 * kPi / 180.0);
    for (int k = 0; k < 55; k += 9) {
        const double x = map.cellX(static_cast<int>(20.0 / map.cellWidth()) + k);
        const double y = map.cellY(static_cast<int>(20.0 / map.cellDepth()));
        const double d = std::hypot(x - 20.0, y - 20.0);
        SCOPED_TRACE(d);
        EXPECT_NEAR(heightAt(map, x, y), d < 3.0 ? -5.0 + d * slope : 0.0, 1e-4);
    }
}

TEST(StockModel, FullCircleCutsARingOfTheToolsWidth)
{
    const StockRun run = runStock(withStart({"N10 G00 X30 Y20 Z2", "N20 G01 Z-1 F200",
                                             "N30 G02 X30 Y20 I-10 J0", "N40 G00 Z5"}),
                                  {tool(ToolType::End, 4.0)}, 0.1);
    const HeightMap &map = run.stock->map();
    for (double angle : {0.0, 0.7, 2.0, 3.9, 5.5}) {
        SCOPED_TRACE(angle);
        const double c = std::cos(angle), s = std::sin(angle);
        EXPECT_NEAR(cutWidth(map, 20.0 + 10.0 * c, 20.0 + 10.0 * s, c, s), 4.0, 0.1);
    }
    const double expected = kPi * (12.0 * 12.0 - 8.0 * 8.0);
    EXPECT_NEAR(run.stock->removedVolume(), expected, expected * 0.01);
}

TEST(StockModel, HelixRampsDownAlongItsTurn)
{
    // Two helical turns from Z0 to Z-2, then a flat turn at the bottom: a ring two millimetres
    // deep all round, with a flat floor.
    const StockRun run = runStock(
        withStart({"N10 G00 X30 Y20 Z1", "N20 G01 Z0 F200", "N30 G02 X30 Y20 Z-1 I-10 J0",
                   "N40 G02 X30 Y20 Z-2 I-10 J0", "N50 G02 X30 Y20 I-10 J0", "N60 G00 Z5"}),
        {tool(ToolType::End, 4.0)}, 0.1);
    const HeightMap &map = run.stock->map();
    EXPECT_NEAR(heightAt(map, 20.0, 30.0), -2.0, 1e-6); // a quarter turn: on the bottom turn
    EXPECT_NEAR(heightAt(map, 10.0, 20.0), -2.0, 1e-6);
    const double ring = kPi * (12.0 * 12.0 - 8.0 * 8.0);
    EXPECT_NEAR(run.stock->removedVolume(), 2.0 * ring, 2.0 * ring * 0.01);
}

TEST(StockModel, RectangularPocketCycleClearsAFlatFloor)
{
    const StockRun run =
        runStock(withStart({"N10 G00 X10 Y10 Z1", "N20 G54 X30 Y30 Z-3 D1 K0 P50 F300"}),
                 {tool(ToolType::End, 6.0)}, 0.1);
    ASSERT_TRUE(run.outcome.programEnd) << run.outcome.message;
    const HeightMap &map = run.stock->map();
    for (double x = 10.0; x <= 30.0; x += 0.25) {
        for (double y = 10.0; y <= 30.0; y += 0.25)
            ASSERT_FLOAT_EQ(heightAt(map, x, y), -3.0f) << x << ' ' << y;
    }
    // The tool's centre runs round the rectangle: its edges reach out by the radius, its
    // corners are round.
    EXPECT_FLOAT_EQ(heightAt(map, 7.25, 20.0), -3.0f);
    EXPECT_FLOAT_EQ(heightAt(map, 20.0, 32.75), -3.0f);
    EXPECT_FLOAT_EQ(heightAt(map, 6.75, 20.0), 0.0f);
    EXPECT_FLOAT_EQ(heightAt(map, 7.5, 7.5), 0.0f);
    // The rectangle widened by the radius, its corners rounded.
    const double expected = (20.0 * 20.0 + 4.0 * 20.0 * 3.0 + kPi * 9.0) * 3.0;
    EXPECT_NEAR(run.stock->removedVolume(), expected, expected * 0.01);
}

TEST(StockModel, DiagonalSlotKeepsItsWidthAtEveryAngle)
{
    for (double degrees : {0.0, 10.0, 22.5, 30.0, 45.0, 63.0, 90.0, 135.0}) {
        SCOPED_TRACE(degrees);
        const double c = std::cos(degrees * kPi / 180.0), s = std::sin(degrees * kPi / 180.0);
        char from[80], to[80];
        std::snprintf(from, sizeof from, "N10 G00 X%.4f Y%.4f Z2", 20.0 - 12.0 * c,
                      20.0 - 12.0 * s);
        std::snprintf(to, sizeof to, "N30 X%.4f Y%.4f", 20.0 + 12.0 * c, 20.0 + 12.0 * s);
        const StockRun run = runStock(withStart({from, "N20 G01 Z-1 F200", to, "N40 G00 Z5"}),
                                      {tool(ToolType::End, 5.0)}, 0.2);
        EXPECT_NEAR(cutWidth(run.stock->map(), 20.0, 20.0, -s, c), 5.0, 0.2);
    }
}

TEST(StockModel, StepOverJustAboveTheCellLeavesAFlatFloor)
{
    std::vector<std::string> lines{"N10 G00 X5 Y10 Z2", "N20 G01 Z-1 F300"};
    for (int pass = 0; pass <= 20; ++pass) {
        const double y = 10.0 + pass;
        lines.push_back("N" + std::to_string(30 + 2 * pass) + " Y" + std::to_string(y));
        lines.push_back("N" + std::to_string(31 + 2 * pass) + (pass % 2 ? " X5" : " X35"));
    }
    const StockRun run = runStock(withStart(lines), {tool(ToolType::End, 2.2)}, 0.9);
    const HeightMap &map = run.stock->map();
    for (int row = 0; row < map.rows(); ++row) {
        const double y = map.cellY(row);
        if (y < 10.0 || y > 30.0)
            continue;
        for (int column = 0; column < map.columns(); ++column) {
            const double x = map.cellX(column);
            if (x >= 5.0 && x <= 35.0) {
                ASSERT_FLOAT_EQ(map.height(column, row), -1.0f) << x << ' ' << y;
            }
        }
    }
}

TEST(StockModel, ArcInTheXzPlaneCutsItsLowestPointWithABall)
{
    // The tip runs a half circle of radius 5 below Z3 from X15 to X25, so the ball's centre
    // runs one around (20, 5) and its lower side one of radius 7.
    const StockRun run = runStock(
        withStart({"N10 G00 X15 Y20 Z3", "N20 G18 G02 X25 Z3 I5 K0 F200", "N30 G17 G00 Z5"}),
        {tool(ToolType::BallNose, 4.0)}, 0.05);
    ASSERT_TRUE(run.outcome.programEnd) << run.outcome.message;
    const HeightMap &map = run.stock->map();
    EXPECT_NEAR(heightAt(map, 20.0, 20.0), -2.0, 0.02);
    EXPECT_NEAR(heightAt(map, 16.0, 20.0), 5.0 - std::sqrt(49.0 - 16.0), 0.02);
}

TEST(StockModel, ThreadsGiveTheSameMapAsOneThread)
{
    const std::vector<std::string> lines =
        withStart({"N10 G00 X10 Y10 Z1", "N20 G54 X30 Y30 Z-3 D1 K0 P50 F300", "N30 G00 X3 Y3 Z2",
                   "N40 G01 Z-1", "N50 G02 X3 Y3 I17 J17"});
    const StockRun one = runStock(lines, {tool(ToolType::BallNose, 6.0)}, 0.1, kTestStock, 0);
    const StockRun many = runStock(lines, {tool(ToolType::BallNose, 6.0)}, 0.1, kTestStock, 7);
    const HeightMap &a = one.stock->map();
    const HeightMap &b = many.stock->map();
    for (int row = 0; row < a.rows(); ++row) {
        for (int column = 0; column < a.columns(); ++column)
            ASSERT_EQ(a.height(column, row), b.height(column, row)) << column << ' ' << row;
    }
    EXPECT_EQ(one.stock->removedVolume(), many.stock->removedVolume());
}

} // namespace
} // namespace ruvize::testing
