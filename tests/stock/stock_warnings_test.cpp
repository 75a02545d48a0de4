// The warnings of the cut part: each names the program line that made the move.
#include "stock_run.h"

#include "document/tool_table.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

// One row of the table: a program and its tools go in, and exactly one warning with these values
// must come out.
struct WarningCase {
    const char *name;
    std::vector<std::string> lines;
    std::vector<ToolData> tools;
    CutWarningKind kind;
    // 1-based program line (the helper's two set-up lines come first).
    std::size_t line;
    // A lower bound whose unit follows the kind: mm3 for material cut, mm for depth below the
    // stock. With 0.0 the kind and the line carry the check.
    double amountAtLeast;
};

// One line for each warning, in metric units, so that a failed check prints what was reported.
std::string texts(const CutWarnings &warnings)
{
    std::string all;
    for (const CutWarning &w : warnings.list())
        all += std::to_string(w.line) + ": " + CutWarnings::text(w, false) + '\n';
    return all;
}

class StockWarnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(StockWarnings, NameTheKindAndTheLine)
{
    const WarningCase &c = GetParam();
    const StockRun run = runStock(c.lines, c.tools, 0.2);
    ASSERT_TRUE(run.outcome.programEnd) << run.outcome.message;
    const std::vector<CutWarning> &list = run.stock->warnings().list();
    // It has to be an assertion that stops the test, since list[0] is read next. A move reported
    // twice fails here too.
    ASSERT_EQ(list.size(), 1u) << texts(run.stock->warnings());
    EXPECT_EQ(list[0].kind, c.kind);
    EXPECT_EQ(list[0].line, c.line);
    EXPECT_GE(list[0].amount, c.amountAtLeast);
}

const ToolData kEndMill = tool(ToolType::End, 6.0);

// The expected line is a position in the whole program, not an N word. Without N4, the block N6
// stands fifth: N1, N2, N3, N5, N6. The depth case goes to Z-12.5 in stock that ends at Z-10,
// which is 2.5 mm too deep, less a little for rounding. The last argument names each test after
// its row, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockWarnings,
    ::testing::Values(
        // Through 2 mm of stock along 20 mm: at least the slot's straight part.
        WarningCase{"RapidThroughTheStock",
                    {"N3 T1 M06", "N4 S1000 M03", "N5 G00 X10 Y20 Z5", "N6 G01 Z-2 F100",
                     "N7 G00 X30", "N8 Z5"},
                    {kEndMill},
                    CutWarningKind::RapidCut,
                    7,
                    20.0 * 6.0 * 2.0},
        WarningCase{"FeedWithTheSpindleStopped",
                    {"N3 T1 M06", "N5 G00 X10 Y20 Z5", "N6 G01 Z-1 F100", "N7 G00 Z5"},
                    {kEndMill},
                    CutWarningKind::SpindleStopped,
                    5,
                    28.0},
        WarningCase{
            "BelowTheStocksBottom",
            {"N3 T1 M06", "N4 S1000 M03", "N5 G00 X20 Y20 Z5", "N6 G01 Z-12.5 F100", "N7 G00 Z5"},
            {kEndMill},
            CutWarningKind::BelowStock,
            6,
            2.5 - 1e-9},
        WarningCase{"CutWithNoToolChanged",
                    {"N4 S1000 M03", "N5 G00 X20 Y20 Z5", "N6 G01 Z-1 F100", "N7 G00 Z5"},
                    {kEndMill},
                    CutWarningKind::UndefinedTool,
                    5,
                    0.0},
        WarningCase{
            "CutWithAToolOfNoDiameter",
            {"N3 T1 M06", "N4 S1000 M03", "N5 G00 X20 Y20 Z5", "N6 G01 Z-1 F100", "N7 G00 Z5"},
            {tool(ToolType::End, 0.0)},
            CutWarningKind::UndefinedTool,
            6,
            0.0}),
    [](const ::testing::TestParamInfo<WarningCase> &testInfo) { return testInfo.param.name; });

TEST(StockWarnings, ARapidAboveTheMaterialAndCutsWithTheSpindleOnAreSilent)
{
    // The rapid passes half a millimetre above the top, and the cut goes to Z-10, exactly the
    // stock's bottom, which must not yet count as below it.
    const StockRun run = runStock({"N3 T1 M06", "N4 S1000 M03", "N5 G00 X10 Y20 Z0.5", "N6 X30",
                                   "N7 G01 Z-10 F100", "N8 X10", "N9 G00 Z5"},
                                  {kEndMill}, 0.2);
    EXPECT_TRUE(run.stock->warnings().empty()) << texts(run.stock->warnings());
    // Without this check the test would also pass if the tool had cut nothing at all.
    EXPECT_GT(run.stock->removedVolume(), 0.0);
}

TEST(StockWarnings, ARapidInAPocketAlreadyClearedIsSilent)
{
    // The second rapid runs where the first pass took the material away.
    const StockRun run = runStock({"N3 T1 M06", "N4 S1000 M03", "N5 G00 X10 Y20 Z5",
                                   "N6 G01 Z-2 F100", "N7 X30", "N8 G00 X10"},
                                  {kEndMill}, 0.2);
    EXPECT_TRUE(run.stock->warnings().empty()) << texts(run.stock->warnings());
}

// The end at X35.05 shows the case: with a radius of 3 mm the tool's edge falls on 38.05, the cell
// centre for k = 380. A rounding difference there between the cut and the retract must not turn
// into a rapid that cuts.
TEST(StockWarnings, RetractsFromTheEndOfACutAreSilent)
{
    // Cell centres lie at 0.05 + 0.1 k: with these ends, cells sit exactly at the radius of the
    // tool where each cut ends and the rapid retract starts.
    const StockRun run =
        runStock({"N3 T1 M06", "N4 S1000 M03", "N5 G00 X5.05 Y20.05 Z2", "N6 G01 Z-3 F100",
                  "N7 X35.05", "N8 G00 Z5", "N9 X12.05 Y8.05", "N10 G01 Z-2", "N11 X28.05 Y32.05",
                  "N12 G02 X12.05 Y8.05 R20", "N13 G00 Z5"},
                 {kEndMill}, 0.1);
    EXPECT_TRUE(run.stock->warnings().empty()) << texts(run.stock->warnings());
}

TEST(StockWarnings, TextsGiveTheAmountInTheProgramsUnits)
{
    // An inch is 25.4 mm, so a cubic inch is 16387.064 mm3 and this amount is a tenth of one;
    // divided by 1000 it gives 1.639 cm3.
    const CutWarning rapid{12, CutWarningKind::RapidCut, 1638.7064, 0, 0.0, 0.0};
    EXPECT_EQ(CutWarnings::text(rapid, false),
              "rapid move (G00) cuts 1.639 cm3 of material: use G01 in material");
    EXPECT_EQ(CutWarnings::text(rapid, true),
              "rapid move (G00) cuts 0.1000 in3 of material: use G01 in material");
    const CutWarning below{3, CutWarningKind::BelowStock, 2.54, 0, 0.0, 0.0};
    EXPECT_EQ(CutWarnings::text(below, true),
              "the tool goes 0.1000 in below the bottom of the stock (into the fixture or the "
              "table)");
}

} // namespace
} // namespace ruvize::testing
