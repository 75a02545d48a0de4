/*
 * Compares the lines that contourLines returns with expected G-code, word for word, without
 * running them on a machine. Settings, a ContourPath and the units go in, and a list of strings
 * comes out, so the indices used below follow from the layout of a pass: approach rapids, plunge,
 * one line for each entity, retract, leaving rapid. Square and settings supply the shared input. A
 * path refers to its entities by pointer, so the shape it was taken from must outlive the call.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "document/nc_program.h"
#include "wizards/accepted_values.h"
#include "wizards/contour.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ruvize {
namespace {

using Lines = std::vector<std::string>;
const WizardUnits kMm = WizardUnits::of(Units::Millimetres);

// A 40 x 30 rectangle from the origin, counter-clockwise, with its lines drawn in a mixed
// direction so that the far end must be found at both ends.
struct Square {
    CadLine bottom{{0, 0, 0}, {40, 0, 0}};
    // Drawn from the top down, against the way round: the contour arrives at (40, 0), the second
    // end of this line, and must leave by its first end at (40, 30).
    CadLine right{{40, 30, 0}, {40, 0, 0}};
    CadLine top{{40, 30, 0}, {0, 30, 0}};
    CadLine left{{0, 30, 0}, {0, 0, 0}};
    ContourPath closed() const
    {
        return {{-10, -10, 0}, {0, 0, 0}, {&bottom, &right, &top, &left}, {50, 40, 0}};
    }
    // Without the left side the chain ends at (0, 30), away from its start, so the tool has to
    // retract and come round again for the next pass.
    ContourPath open() const
    {
        return {{-10, -10, 0}, {0, 0, 0}, {&bottom, &right, &top}, {50, 40, 0}};
    }
};

ContourSettings settings(double initial, double final, double perPass, int compensation = 0)
{
    // Feed 100 and retract height 10 are fixed here; they are the F100.00 and the Z10.00 in the
    // expected lines.
    return {100.0, initial, final, perPass, 10.0, compensation};
}

TEST(Contour, ClosedContourApproachesOnceAndLeavesAfterTheLastPass)
{
    Square square;
    const Lines square0 = {"G01X0.00Y0.00Z0.00F100.00", "G01X40.00Y0.00Z0.00",
                           "G01X40.00Y30.00Z0.00", "G01X0.00Y30.00Z0.00", "G01X0.00Y0.00Z0.00"};
    Lines expected = {"G00X-10.00Y-10.00Z10.00", "G00X0.00Y0.00Z10.00"};
    expected.insert(expected.end(), square0.begin(), square0.end());
    // A closed pass ends where the next one begins, so the passes at -10 and -20 plunge directly
    // at (0, 0) with no rapids between them.
    for (const char *z : {"-10.00", "-20.00"})
        for (const char *corner :
             {"X0.00Y0.00", "X40.00Y0.00", "X40.00Y30.00", "X0.00Y30.00", "X0.00Y0.00"})
            expected.push_back(std::string("G01") + corner + "Z" + z);
    expected.push_back("G00X0.00Y0.00Z10.00");
    expected.push_back("G00X50.00Y40.00Z10.00");
    EXPECT_EQ(contourLines(settings(0, -20, 10), square.closed(), kMm), expected);
}

TEST(Contour, OpenContourApproachesAndLeavesAtEveryPass)
{
    Square square;
    const Lines lines = contourLines(settings(-5, -20, 10), square.open(), kMm);
    // Eight lines a pass: two approach rapids, the plunge, three sides, the retract over the open
    // end at (0, 30) and the rapid to the leaving point.
    ASSERT_EQ(lines.size(), 3u * 8u);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(lines[8 * p], "G00X-10.00Y-10.00Z10.00");
        EXPECT_EQ(lines[8 * p + 1], "G00X0.00Y0.00Z10.00");
        EXPECT_EQ(lines[8 * p + 6], "G00X0.00Y30.00Z10.00");
        EXPECT_EQ(lines[8 * p + 7], "G00X50.00Y40.00Z10.00");
    }
    // Passes at -5, -15 and the final -20; the feed word only on the first plunge.
    EXPECT_EQ(lines[2], "G01X0.00Y0.00Z-5.00F100.00");
    EXPECT_EQ(lines[10], "G01X0.00Y0.00Z-15.00");
    EXPECT_EQ(lines[18], "G01X0.00Y0.00Z-20.00");
}

TEST(Contour, PassDepths)
{
    // The first pass is cut at the initial depth itself and the last is held at the final depth: 5
    // to -20 by 10 gives 5, -5, -15 and -20, four passes. An initial depth already below the final
    // one gives none.
    struct Case {
        double initial, final, perPass;
        int passes;
    } cases[] = {
        {0, -20, 10, 3},
        {-5, -20, 10, 3},
        {-30, -20, 10, 0},
        {-20, -20, 10, 1},
        {0, -20, 30, 2},
        {0, -1, 0.1, 11},
        {5, -20, 10, 4},
        // Within the stop tolerance above the final depth: one pass, which must then leave.
        {-19.9995, -20, 10, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(contourPassCount(c.initial, c.final, c.perPass), c.passes)
            << c.initial << " " << c.final << " " << c.perPass;
}

TEST(Contour, EveryPassOfAClosedContourEndsOnTheWayOutAfterTheLast)
{
    // Steps of 0.1 do not add up exactly; the last pass must still retract and leave.
    Square square;
    const Lines lines = contourLines(settings(0, -1, 0.1), square.closed(), kMm);
    ASSERT_GE(lines.size(), 2u);
    // The last three lines are the closing cut, the retract and the leaving rapid, so the third
    // from the end shows the depth of the last pass.
    EXPECT_EQ(lines[lines.size() - 3], "G01X0.00Y0.00Z-1.00");
    EXPECT_EQ(lines.back(), "G00X50.00Y40.00Z10.00");
    const Lines nearFinal = contourLines(settings(-19.9995, -20, 10), square.closed(), kMm);
    EXPECT_EQ(nearFinal.back(), "G00X50.00Y40.00Z10.00");
}

TEST(Contour, CompensationAtEveryPassAndG40OnceAfterTheLastRetract)
{
    Square square;
    const Lines lines = contourLines(settings(0, -20, 10, kCompensationLeft), square.closed(), kMm);
    std::vector<std::size_t> g41;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == "G41")
            g41.push_back(i);
    EXPECT_EQ(g41, (std::vector<std::size_t>{0, 8, 14}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "G40"), 1);
    EXPECT_EQ(lines.back(), "G40");
    EXPECT_EQ(lines[lines.size() - 2], "G00X50.00Y40.00Z10.00");
    const Lines right = contourLines(settings(0, -5, 10, kCompensationRight), square.open(), kMm);
    EXPECT_EQ(right.front(), "G42");
    EXPECT_EQ(right.back(), "G40");
}

TEST(Contour, ArcsAreCutTheirOwnWayRoundOrBackwards)
{
    // A half circle of radius 10 around (10, 0), from (20, 0) counter-clockwise to (0, 0).
    CadArc arc({10, 0, 0}, 10, 0, std::numbers::pi);
    CadLine chord{{0, 0, 0}, {20, 0, 0}};
    // Equal initial and final depths give a single pass, which keeps the indices below simple.
    const ContourSettings once = settings(-2, -2, 10);
    const ContourPath forward{{30, 0, 0}, {20, 0, 0}, {&arc, &chord}, {30, 0, 0}};
    EXPECT_EQ(contourLines(once, forward, kMm),
              (Lines{"G00X30.00Y0.00Z10.00", "G00X20.00Y0.00Z10.00", "G01X20.00Y0.00Z-2.00F100.00",
                     "G03X0.00Y0.00Z-2.00I-10.00J0.00", "G01X20.00Y0.00Z-2.00",
                     "G00X20.00Y0.00Z10.00", "G00X30.00Y0.00Z10.00"}));
    const ContourPath backward{{30, 0, 0}, {0, 0, 0}, {&arc, &chord}, {30, 0, 0}};
    const Lines back = contourLines(once, backward, kMm);
    EXPECT_EQ(back[3], "G02X20.00Y0.00Z-2.00I10.00J0.00");
    EXPECT_EQ(back[4], "G01X0.00Y0.00Z-2.00");
}

TEST(Contour, AFullCircleEnteredAtItsStartIsCutRoundToIt)
{
    CadArc circle({10, 0, 0}, 10, 0, 2 * std::numbers::pi);
    const ContourPath path{{30, 0, 0}, {20, 0, 0}, {&circle}, {30, 0, 0}};
    const Lines lines = contourLines(settings(-1, -1, 10), path, kMm);
    // Its end lies a rounding error from its start: the way round is counter-clockwise.
    EXPECT_EQ(lines[3], "G03X20.00Y0.00Z-1.00I-10.00J0.00");
    // Two approach rapids, the plunge, the circle, the retract and the leaving rapid.
    EXPECT_EQ(lines.size(), 6u);
}

TEST(Contour, InchProgramsCarryThreeDecimals)
{
    Square square;
    // Depths and geometry stay in millimetres and are converted on writing, so -25.4 becomes
    // Z-1.000 and 40 becomes X1.575. The feed is already in program units and is written as given.
    ContourSettings s = settings(0, -25.4, 25.4);
    s.feed = 4.0;
    const Lines lines = contourLines(s, square.closed(), WizardUnits::of(Units::Inches));
    EXPECT_EQ(lines[0], "G00X-0.394Y-0.394Z0.394");
    EXPECT_EQ(lines[2], "G01X0.000Y0.000Z0.000F4.000");
    EXPECT_EQ(lines[3], "G01X1.575Y0.000Z0.000");
    // Index 7 is the plunge of the second pass, after two rapids, the first plunge and four sides.
    EXPECT_EQ(lines[7], "G01X0.000Y0.000Z-1.000");
}

} // namespace
} // namespace ruvize
