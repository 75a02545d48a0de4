/*
 * Checks the G-code text that the block inserters build, comparing whole lines made from plain
 * values and points, with no dialog or drawing involved. The units passed in set the decimals, two
 * for millimetres and three for inches, and located points are converted as well.
 */
#include "document/nc_program.h"
#include "wizards/block_inserters.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using Lines = std::vector<std::string>;

const WizardUnits kMm = WizardUnits::of(Units::Millimetres);
const WizardUnits kInch = WizardUnits::of(Units::Inches);

TEST(BlockInserters, InitializeWritesUnitsToolOriginSpindleAndFeed)
{
    // Only the feed is set here, so tool 1, the origin 50, 50, 100 and the forward spindle at 1000
    // come from the struct's own initial values.
    InitializeValues defaults;
    defaults.feed = 100.0;
    EXPECT_EQ(initializeLines(defaults, kMm),
              (Lines{"G90G71G94", "T01M6", "G50X50.00Y50.00Z100.00", "S1000M3", "F100.00"}));

    InitializeValues inch;
    inch.units = Units::Inches;
    inch.tool = {3, 1.9685039, 1.9685039, 3.9370079, 250, kSpindleReverse};
    inch.feed = 10.0;
    EXPECT_EQ(initializeLines(inch, kInch),
              (Lines{"G90G70G94", "T03M6", "G50X1.969Y1.969Z3.937", "S250M4", "F10.000"}));
}

TEST(BlockInserters, ToolChangeEndsTheToolBeforeTheNextAndTerminateHasThreeLines)
{
    ToolChangeValues change{8, 12.5, 0.01, 1000, 5000, kSpindleForward};
    EXPECT_EQ(toolChangeLines(change, kMm),
              (Lines{"G52X0.0Y0.0Z0.0", "M5", "T08M6", "G50X12.50Y0.01Z1000.00", "S5000M3"}));
    EXPECT_EQ(terminateLines(), (Lines{"G52X0.0Y0.0Z0.0", "M5", "M2"}));
}

TEST(BlockInserters, LocatedPointsAreWrittenInProgramUnits)
{
    // Points are held in millimetres, so 25.4 becomes X1.000 in inches, while the feed is already
    // in program units and 250 stays F250.000. A value such as -0.001 rounds to zero and must lose
    // its sign.
    struct Case {
        Point3 point;
        const WizardUnits &units;
        std::string rapid;
        std::string feed;
    } cases[] = {
        {{25.4, 50.8, 0.0}, kInch, "G00X1.000Y2.000Z0.000", "G01X1.000Y2.000Z0.000F250.000"},
        {{-12.345, 0.004, 7.0}, kMm, "G00X-12.35Y0.00Z7.00", "G01X-12.35Y0.00Z7.00F250.00"},
        {{-0.001, 0.0, -20.0}, kMm, "G00X0.00Y0.00Z-20.00", "G01X0.00Y0.00Z-20.00F250.00"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rapidLine(c.point, c.units), c.rapid);
        EXPECT_EQ(feedLine(c.point, 250.0, c.units), c.feed);
    }
}

TEST(BlockInserters, CommentKeepsItsTextAndHaltIsM00)
{
    EXPECT_EQ(commentLine("SIDE 1"), "(SIDE 1)");
    EXPECT_EQ(commentLine(""), "()");
    EXPECT_EQ(programmedHaltLine(), "M00");
}

} // namespace
} // namespace ruvize
