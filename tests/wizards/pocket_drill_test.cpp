/*
 * Checks the text of the pocket and drilling cycle lines and the limits on the values that go into
 * them, without running a program. The line builders take millimetre geometry and a WizardUnits
 * that sets scale and decimals. The acceptance checks take feeds and pecks in program units, and
 * several cases sit just either side of a limit because the rounded, written value decides.
 */
#include "document/nc_program.h"
#include "wizards/accepted_values.h"
#include "wizards/pocket_drill.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using Lines = std::vector<std::string>;
const WizardUnits kMm = WizardUnits::of(Units::Millimetres);
const WizardUnits kInch = WizardUnits::of(Units::Inches);

// Sets only feed and compensation; the depths, retract height and P value in the expected lines
// are the defaults of PocketSettings, so changing a default breaks these tests.
PocketSettings startUp(int compensation = 0)
{
    PocketSettings s;
    s.feed = 100.0;
    s.compensation = compensation;
    return s;
}

TEST(Pocket, EachShapeRapidsToItsStartAndWritesItsCycle)
{
    EXPECT_EQ(rectangularPocketLines(startUp(), {0, 0, 0}, {40, 30, 0}, kMm),
              (Lines{"G00X0.00Y0.00Z10.00", "G54X40.00Y30.00Z-20.00D10.00K0.00P50.00F100.00"}));
    // The rapid goes to the point on the circle, and the cycle line carries the centre.
    EXPECT_EQ(circularPocketLines(startUp(), {10, 10, 0}, {20, 10, 0}, kMm),
              (Lines{"G00X20.00Y10.00Z10.00", "G55X10.00Y10.00Z-20.00D10.00K0.00P50.00F100.00"}));
    EXPECT_EQ(
        triangularPocketLines(startUp(), {0, 0, 0}, {30, 0, 0}, {0, 30, 0}, kMm),
        (Lines{"G00X0.00Y0.00Z10.00", "G56X30.00Y0.00Z-20.00I0.00J30.00D10.00K0.00P50.00F100.00"}));
    // I and J are the third corner relative to the first.
    EXPECT_EQ(triangularPocketLines(startUp(), {5, 5, 0}, {30, 0, 0}, {0, 30, 0}, kMm)[1],
              "G56X30.00Y0.00Z-20.00I-5.00J25.00D10.00K0.00P50.00F100.00");
}

TEST(Pocket, CompensationSurroundsTheCycleLine)
{
    // The compensation word comes after the rapid and directly before the cycle, and G40 cancels
    // it directly after.
    EXPECT_EQ(rectangularPocketLines(startUp(2), {0, 0, 0}, {40, 30, 0}, kMm),
              (Lines{"G00X0.00Y0.00Z10.00", "G42", "G54X40.00Y30.00Z-20.00D10.00K0.00P50.00F100.00",
                     "G40"}));
    EXPECT_EQ(circularPocketLines(startUp(1), {0, 0, 0}, {5, 0, 0}, kMm)[1], "G41");
}

TEST(Pocket, InchLinesAndACircleThatRoundsToItsCentre)
{
    PocketSettings s = startUp();
    s.feed = 4.0;
    // P is converted like a length, 50 / 25.4 = 1.969, while F is written as given.
    EXPECT_EQ(rectangularPocketLines(s, {0, 0, 0}, {25.4, 12.7, 0}, kInch)[1],
              "G54X1.000Y0.500Z-0.787D0.394K0.000P1.969F4.000");
    EXPECT_TRUE(circularPocketCuttable({10, 10, 0}, {20, 10, 0}, kMm));
    // At two decimals 10.004 is written as 10.00, the same as the centre, which leaves no radius;
    // 10.006 becomes 10.01.
    EXPECT_FALSE(circularPocketCuttable({10, 10, 0}, {10.004, 10, 0}, kMm));
    EXPECT_TRUE(circularPocketCuttable({10, 10, 0}, {10.006, 10, 0}, kMm));
}

TEST(Drill, FirstHoleCarriesTheCycleAndFurtherHolesTheirPosition)
{
    // The index is a position in the code list, not in numeric order. The third value is written
    // as Q, as P or not at all, depending on the code.
    struct Case {
        int index;
        std::string line;
    } cases[] = {
        {0, "G73X10.00Y5.00Z-20.00R10.00Q10.00F100.00"},
        {1, "G81X10.00Y5.00Z-20.00R10.00F100.00"},
        {2, "G82X10.00Y5.00Z-20.00R10.00P10.00F100.00"},
        {3, "G83X10.00Y5.00Z-20.00R10.00Q10.00F100.00"},
        {4, "G76X10.00Y5.00Z-20.00R10.00Q10.00F100.00"},
        {5, "G85X10.00Y5.00Z-20.00R10.00F100.00"},
        {6, "G86X10.00Y5.00Z-20.00R10.00F100.00"},
        {7, "G89X10.00Y5.00Z-20.00R10.00P10.00F100.00"},
        {8, "G84X10.00Y5.00Z-20.00R10.00F100.00"},
    };
    for (const Case &c : cases) {
        DrillSettings s{c.index, 100.0, 10.0, -20.0, 10.0};
        // The point's own Z of 99 must not appear: Z comes from the depth setting.
        EXPECT_EQ(drillCycleLine(s, {10, 5, 99}, kMm), c.line);
        EXPECT_EQ(drillRepeatLine(s, {20, 5, 99}, kMm), "X20.00Y5.00Z-20.00");
    }
    // The third value is scaled even when written as P, so dividing by the factor first yields
    // P2.000.
    DrillSettings inch{2, 10.0, 25.4, -12.7, 2.0 / kInchesPerMillimetre};
    EXPECT_EQ(drillCycleLine(inch, {25.4, 0, 0}, kInch),
              "G82X1.000Y0.000Z-0.500R1.000P2.000F10.000");
}

TEST(AcceptedValues, FeedsAndPecksAsTheRunReadsThem)
{
    EXPECT_TRUE(feedAccepted(1.0, kMm));
    EXPECT_TRUE(feedAccepted(0.996, kMm));  // written as F1.00
    EXPECT_FALSE(feedAccepted(0.994, kMm)); // written as F0.99
    EXPECT_FALSE(feedAccepted(1e-05, kMm));
    EXPECT_TRUE(feedAccepted(500.0, kMm));
    EXPECT_FALSE(feedAccepted(0.039, kInch)); // 0.99 mm per minute
    EXPECT_TRUE(feedAccepted(0.04, kInch));
    // About 9982 mm per minute, still accepted.
    EXPECT_TRUE(feedAccepted(393.0, kInch));
    EXPECT_FALSE(feedAccepted(500.0, kInch)); // 12700 mm per minute
    EXPECT_FALSE(peckAccepted(2.0, kMm));
    EXPECT_FALSE(peckAccepted(2.19, kMm));
    EXPECT_TRUE(peckAccepted(2.2, kMm));
    // 0.109 inch is 2.77 mm, so the inch limit is not simply 2.2 mm converted.
    EXPECT_FALSE(peckAccepted(0.109, kInch));
    EXPECT_TRUE(peckAccepted(0.111, kInch));
}

TEST(AcceptedValues, PocketDepthLevels)
{
    EXPECT_TRUE(pocketLevelsAccepted(0, -20, 10, kMm));
    EXPECT_TRUE(pocketLevelsAccepted(0, -20, -5, kMm)); // one level only
    // 100 / 0.01 is 10000 levels, which still passes; the next case needs about 10526 and is
    // refused.
    EXPECT_TRUE(pocketLevelsAccepted(0, -100, 0.01, kMm));
    EXPECT_FALSE(pocketLevelsAccepted(1000, -1000, 0.19, kMm));
    EXPECT_TRUE(pocketLevelsAccepted(0, -20, 0.001, kMm)); // written as D0.00: one level
}

} // namespace
} // namespace ruvize
