// Programs and the toolpath they give in a plain simulation (`moves` listing), one case per
// rule of the dialect and per message a program can trigger.
#include "harness.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

// One program and the complete text it must produce. The cases are written as brace lists, so the
// order of the fields matters: name, blocks, listing. A new rule of the dialect normally needs
// only a new entry in one of the suites below, as the test body is the same for them all.
struct ProgramCase {
    // Used only by PrintTo, to tell cases apart in the test output. It has no influence on the
    // run, so the listing decides what a case really demands.
    const char *name;
    std::vector<std::string> lines;
    // Entries are separated by newlines, with none after the closing "end" entry. "rapid" gives X
    // Y Z, "feed" adds the feed rate, and "arc" gives the centre, the start and end angle in
    // radians, the radius and the feed rate; "arcxz" and "arcyz" do the same in the other planes.
    // What was output before an error stays in the listing, so a failing program still shows the
    // moves that came first.
    std::string moves; // the listing, ending with "end LINE MESSAGE"
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay in the
// same namespace as ProgramCase. Without it a failure would show the parameter as a dump of raw
// bytes. The suites pass no name generator, so test names end in an index and this text is what
// links an index to its case; inserting a case shifts the indices after it.
void PrintTo(const ProgramCase &c, std::ostream *out)
{
    *out << c.name;
}

// The leading colons are needed: inside ruvize::testing a plain "testing" would name this
// project's namespace and not GoogleTest's. The fixture holds no state, because each test creates
// its own harness.
class ProgramRuns : public ::testing::TestWithParam<ProgramCase> {};

// The body runs once for each ProgramCase of the four suites instantiated below. Their first
// argument, such as Arcs, becomes the prefix of the test name and can be used in a filter to run
// one group alone.
TEST_P(ProgramRuns, GiveTheirToolpathAndEndingMessage)
{
    // A new harness per case keeps modal codes, position, feed and tool from leaking into the next
    // one. MoveBeforeG50 depends on no G50 having been run, FeedNotSet on no earlier feed, and
    // ChangeWithoutTool on no tool having been selected, so a shared harness would make their
    // results depend on the order of the tests.
    RunHarness harness;
    // The whole text is compared, so a missing, additional or reordered entry fails as surely as a
    // wrong coordinate. Coordinates are printed with four decimals and angles with six; smaller
    // differences do not show. When an intended change alters the order of output within a block,
    // expect several listings to change with it.
    EXPECT_EQ(harness.run(GetParam().lines), GetParam().moves);
}

// The entry that the kOrigin block leaves at the head of a listing. The position becomes 100 on
// each axis, so an axis that a later block does not mention shows up as 100.0000. It is a
// std::string so that literals can be appended with +.
const std::string O = "setpos 100.0000 100.0000 100.0000\n";
// The entry for N2G00X0Y0 run after kOrigin: X and Y go to zero and Z keeps its 100. Most arc
// cases start from this point, which makes their centres easy to check by hand. It does not fit
// blocks that also move Z; those spell out their rapid.
const std::string Z0 = "rapid 0.0000 0.0000 100.0000\n";
// The message of a run ended by M02; M30 has a different one, written out where it is needed. It
// must be a std::string as well, since several listings consist of a literal followed by + kEnd2,
// and two character pointers cannot be added.
const std::string kEnd2 = "M02 PROGRAM END";

// Blanks are dropped even inside numbers, so "Y 1 0 0" reads as 100. Sequence numbers are required
// but neither sorted nor checked for duplicates: N50, N50, N3, N3 run in the order written. A
// block that does not open with a capital letter and a number counts as "Empty line", although
// really blank lines are skipped silently. N10 alone is an error, while N10 followed by a comment
// is accepted. The long block has 407 characters, 7 before the 400 digits.
INSTANTIATE_TEST_SUITE_P(
    BlockSyntax, ProgramRuns,
    ::testing::Values(
        ProgramCase{"EmptyProgram", {}, "end 0 M02 block missing."},
        ProgramCase{
            "OnlyBlankAndCommentLines", {"", "   ", "(HEADER)", "\t"}, "end 0 M02 block missing."},
        ProgramCase{
            "BlankLinesAreSkipped", {"", kOrigin, "  ", "(X)", "", "N9M02"}, O + "end 6 " + kEnd2},
        ProgramCase{"SequenceNumberOnly", {"N10"}, "end 1 ERROR : CODE WORD required"},
        ProgramCase{"NoSequenceNumber", {"G01 X5"}, "end 1 ERROR : SEQUENCE NUMBER required"},
        ProgramCase{"LowerCaseFirstLetter", {"n10G01X5"}, "end 1 ERROR : Empty line"},
        ProgramCase{"DigitFirst", {"10G01X5"}, "end 1 ERROR : Empty line"},
        ProgramCase{"LetterWithoutNumber", {"N G01"}, "end 1 ERROR : Empty line"},
        ProgramCase{"BlanksInsideWords",
                    {"N 1 G 50 X 100 Y 1 0 0 Z100", "N 10 G 01 X 5 F 1 00", "N20 M 02"},
                    O + "feed 5.0000 100.0000 100.0000 100.0000\nend 3 " + kEnd2},
        ProgramCase{"AnyOrderOfSequenceNumbers",
                    {"N50G50X100Y100Z100", "N50G00X1", "N3G00X2", "N3M02"},
                    O + "rapid 1.0000 100.0000 100.0000\nrapid 2.0000 100.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"WordsBeforeACommentRun",
                    {kOrigin, "N10 (CUT HERE)", "N20G01X5F100(CUT)", "N30M02"},
                    O + "feed 5.0000 100.0000 100.0000 100.0000\nend 4 " + kEnd2},
        ProgramCase{"ParenthesisAfterSettingsCode",
                    {kOrigin, "N10G90(ABS)", "N20M30"},
                    O + "end 3 M30 END OF PROGRAM"},
        ProgramCase{
            "BlockTooLong", {"N10G01X" + std::string(400, '1')}, "end 1 ERROR : Block too long"}));

INSTANTIATE_TEST_SUITE_P(
    BlockExecution, ProgramRuns,
    ::testing::Values(
        ProgramCase{"SettingsThenMove",
                    {kOrigin, "N10G90G71G17G00X0Y0Z10", "N20M02"},
                    O + "rapid 0.0000 0.0000 10.0000\nend 3 " + kEnd2},
        ProgramCase{"SettingsOnly", {kOrigin, "N10G90", "N20M02"}, O + "end 3 " + kEnd2},
        ProgramCase{"SettingsCodeThenNothingReadable",
                    {kOrigin, "N10G90x"},
                    O + "end 2 ERROR : CODE WORD required"},
        ProgramCase{"GCodeAlone", {kOrigin, "N10G00"}, O + "end 2 ERROR : CODE WORD required"},
        ProgramCase{"ModalRepeatOfG01",
                    {kOrigin, "N10G01X1F100", "N20X5", "N30M02"},
                    O +
                        "feed 1.0000 100.0000 100.0000 100.0000\n"
                        "feed 5.0000 100.0000 100.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"ModalRepeatOfG00",
                    {kOrigin, "N10G00X1", "N20X5", "N30M02"},
                    O + "rapid 1.0000 100.0000 100.0000\nrapid 5.0000 100.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"NoRepeatAfterG04",
                    {kOrigin, "N10G04X0", "N20X5"},
                    O + "dwell 0.0000\nend 3 ERROR : Unknown G code"},
        ProgramCase{"NoRepeatAfterG50", {kOrigin, "N20X5"}, O + "end 2 ERROR : Unknown G code"},
        ProgramCase{"IncrementalTwice",
                    {kOrigin, "N10G91G01X-5F100", "N20G01X-5", "N30M02"},
                    O +
                        "feed 95.0000 100.0000 100.0000 100.0000\n"
                        "feed 90.0000 100.0000 100.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"InchesIncremental",
                    {kOrigin, "N10G70G91G01X-5F50", "N20G01X-5", "N30M02"},
                    O +
                        "feed -27.0000 100.0000 100.0000 1270.0000\n"
                        "feed -154.0000 100.0000 100.0000 1270.0000\nend 4 " +
                        kEnd2},
        ProgramCase{
            "AxisWordsOutOfOrder", {kOrigin, "N10G01Y5X3F100"}, O + "end 2 ERROR : Unknown G code"},
        ProgramCase{"AxisWordWithoutNumberAfterGCode",
                    {kOrigin, "N10G01X"},
                    O + "end 2 ERROR : CODE WORD required"},
        ProgramCase{"UnreadableWordAfterAxis",
                    {kOrigin, "N10G01X5Q"},
                    O + "end 2 ERROR : Additional CODE WORD required"},
        ProgramCase{"UnreadableWordAfterFeed",
                    {kOrigin, "N10G01X5F100 q"},
                    O + "end 2 ERROR : Additional CODE WORD required"},
        ProgramCase{"UnknownGCode", {kOrigin, "N10G07X5"}, O + "end 2 ERROR : Unknown G code"},
        ProgramCase{"G50NeedsX", {"N10G50Y0Z0"}, "end 1 ERROR : X value required"},
        ProgramCase{"G50NeedsY", {"N10G50X0Z0"}, "end 1 ERROR : Y value required"},
        ProgramCase{"G50NeedsZ", {"N10G50X0Y0"}, "end 1 ERROR : Z value required"},
        ProgramCase{"G50InInches",
                    {"N10G70G50X1Y2Z3", "N20M02"},
                    "setpos 25.4000 50.8000 76.2000\nend 2 " + kEnd2},
        ProgramCase{"G52FromTheOrigin",
                    {kOrigin, "N10G52X-10Y-10Z-10", "N20G91G01X1F100", "N30M02"},
                    O +
                        "rapid 90.0000 90.0000 90.0000\n"
                        "feed 91.0000 90.0000 90.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"EndBeforeMotion", {kOrigin, "N10G01X5F100M02"}, O + "end 2 " + kEnd2},
        ProgramCase{"EndM30", {kOrigin, "N10M30", "N20G00X1"}, O + "end 2 M30 END OF PROGRAM"},
        ProgramCase{"CharactersAfterM",
                    {kOrigin, "N10M03S1000"},
                    O + "end 2 ERROR : Additional characters follow M CODE WORD"},
        ProgramCase{"SpindleAfterSpeed",
                    {kOrigin, "N10S1000M03", "N20M04", "N30M05", "N40M02"},
                    O + "spindle 1 1000\nspindle -1 1000\nspindle 0 1000\nend 5 " + kEnd2},
        ProgramCase{"SpeedIsRounded",
                    {kOrigin, "N10S99.5M03", "N20S99.4M03", "N30M02"},
                    O + "spindle 1 100\nspindle 1 99\nend 4 " + kEnd2},
        ProgramCase{"Coolant",
                    {kOrigin, "N10M08", "N20M09", "N30M02"},
                    O + "coolant 1\ncoolant 0\nend 4 " + kEnd2},
        ProgramCase{"CodesWithoutEffect",
                    {kOrigin, "N10M41", "N11M42", "N12M50", "N13M51", "N14M60", "N15M61", "N16M62",
                     "N17M63", "N18M02"},
                    O + "end 10 " + kEnd2},
        ProgramCase{"UnknownMCode", {kOrigin, "N10M07"}, O + "end 2 ERROR : Unknown M code"},
        ProgramCase{"FractionalMCode", {kOrigin, "N10M3.5"}, O + "end 2 ERROR : Unknown M code"},
        ProgramCase{"ToolAboveRange", {kOrigin, "N10T9"}, O + "end 2 Tool index is out of range."},
        ProgramCase{
            "ToolBelowRange", {kOrigin, "N10T0.5"}, O + "end 2 Tool index is out of range."},
        ProgramCase{
            "ToolIsTruncated", {kOrigin, "N10T1.5M06", "N20M02"}, O + "tool 1\nend 3 " + kEnd2},
        ProgramCase{"ToolChangeBeforeTheMove",
                    {kOrigin, "N10G01X5F100T1M06", "N20M02"},
                    O + "tool 1\nfeed 5.0000 100.0000 100.0000 100.0000\nend 3 " + kEnd2},
        ProgramCase{"WordAfterTool", {kOrigin, "N10T1X5"}, O + "end 2 ERROR : Unknown G code"},
        ProgramCase{"BlockWithoutAxesRepeatsTheMove",
                    {kOrigin, "N10G01X5F100", "N30S1200", "N40M05", "N50M02"},
                    O +
                        "feed 5.0000 100.0000 100.0000 100.0000\n"
                        "feed 5.0000 100.0000 100.0000 100.0000\n"
                        "spindle 0 1200\nfeed 5.0000 100.0000 100.0000 100.0000\nend 5 " +
                        kEnd2},
        ProgramCase{"BlockWithoutAxesAfterAnArcOnlyRunsItsTail",
                    {kOrigin, "N2G00X0Y0", "N10G03X10Y0I5F100", "N20M05", "N30M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 6.283185 5.0000 100.0000\n"
                        "spindle 0 0\nend 5 " +
                        kEnd2},
        ProgramCase{"CentreOffsetAloneRepeatsTheArcAsAFullCircle",
                    {kOrigin, "N2G00X0Y0", "N10G03X10Y0I5F100", "N20I-5", "N30M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 6.283185 5.0000 100.0000\n"
                        "arc 5.0000 0.0000 100.0000 0.000000 6.283185 5.0000 100.0000\nend 5 " +
                        kEnd2},
        ProgramCase{"Dwell", {kOrigin, "N10G04X2.5", "N20M02"}, O + "dwell 2.5000\nend 3 " + kEnd2},
        ProgramCase{"DwellIsNotScaled",
                    {kOrigin, "N10G70G04X2.5", "N20M02"},
                    O + "dwell 2.5000\nend 3 " + kEnd2},
        ProgramCase{"DwellWithTail",
                    {kOrigin, "N10G04X1S100M03", "N20M02"},
                    O + "spindle 1 100\ndwell 1.0000\nend 3 " + kEnd2},
        ProgramCase{"DwellNeedsX", {kOrigin, "N10G04Y1"}, O + "end 2 ERROR : X CODE WORD required"},
        ProgramCase{
            "DwellWithYAfterX", {kOrigin, "N10G04X1Y1"}, O + "end 2 ERROR : Unknown G code"}));

// In XY, G03 lets the angle grow and G02 lets it fall; in XZ the listed angles run the other way.
// R-10 takes the long way round: from (0,0) to (10,10) about (10,0) the angle goes from 180 to 450
// degrees, listed as 3.141593 to 7.853982. Equal ends with offsets mean a full turn. With offsets,
// the end's distance from the centre may differ a little from the radius: 0.04 passes, 0.06 does
// not. A Z word leaves the arc's listed Z unchanged and shows in the next move, 90 after Z90.
INSTANTIATE_TEST_SUITE_P(
    Arcs, ProgramRuns,
    ::testing::Values(
        ProgramCase{"RadiusHalfCircle",
                    {kOrigin, "N2G00X0Y0", "N10G02X10Y0R5F100", "N20M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 0.000000 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"RadiusQuarterCounterClockwise",
                    {kOrigin, "N2G00X0Y0", "N10G03X10Y10R10F100", "N20M02"},
                    O + Z0 +
                        "arc 0.0000 10.0000 100.0000 4.712389 6.283185 10.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"NegativeRadiusTakesTheLongArc",
                    {kOrigin, "N2G00X0Y0", "N10G03X10Y10R-10F100", "N20M02"},
                    O + Z0 +
                        "arc 10.0000 0.0000 100.0000 3.141593 7.853982 10.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"RadiusTooSmall",
                    {kOrigin, "N2G00X0Y0", "N10G02X10Y0R4F100"},
                    O + Z0 + "end 3 ERROR :  ARC radius too small"},
        ProgramCase{"RadiusPointsTooClose",
                    {kOrigin, "N2G00X10Y0", "N10G02X10Y0R5F100"},
                    O + "rapid 10.0000 0.0000 100.0000\n"
                        "end 3 ERROR :  ARC start and end points too close"},
        ProgramCase{"WordAfterRadius",
                    {kOrigin, "N2G00X0Y0", "N10G02X10Y0R5I1"},
                    O + Z0 + "end 3 ERROR : Unknown G code"},
        ProgramCase{"FullCircleFromOffset",
                    {kOrigin, "N2G00X0Y0", "N10G03X0Y0I5F100", "N20M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 9.424778 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"FullCircleClockwise",
                    {kOrigin, "N2G00X0Y0", "N10G02X0Y0I5F100", "N20M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 -3.141593 5.0000 100.0000\nend 4 " +
                        kEnd2},
        // 13.638 + 56.941 is 70.57900000000001: the end lies a hair below the start.
        ProgramCase{"FullCircleWhoseEndsMeetOnlyAfterRounding",
                    {kOrigin, "N30G00X50Y13.638Z20", "N40G91G01Y56.941F300",
                     "N50G90G02X50Y70.579I-5J0", "N60M02"},
                    O +
                        "rapid 50.0000 13.6380 20.0000\nfeed 50.0000 70.5790 20.0000 300.0000\n"
                        "arc 45.0000 70.5790 20.0000 0.000000 -6.283185 5.0000 300.0000\nend 5 " +
                        kEnd2},
        ProgramCase{"OffsetsIgnoreIncrementalMode",
                    {kOrigin, "N2G00X0Y0", "N10G91G02X10Y0I5J0F100", "N20M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 0.000000 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"IOffsetNotInYZ",
                    {kOrigin, "N2G00X0Y0", "N9G19", "N10G03X0Y0I5F100"},
                    O + Z0 + "end 4 ERROR : Unknown G code"},
        ProgramCase{"KOffsetNotInXY",
                    {kOrigin, "N2G00X0Y0", "N10G03X0Y0K5F100"},
                    O + Z0 + "end 3 ERROR : Unknown G code"},
        ProgramCase{"ArcWithoutCentre",
                    {kOrigin, "N2G00X0Y0", "N10G03X10Y0F100"},
                    O + Z0 + "end 3 ERROR : START and END RADIUS does not match"},
        ProgramCase{"EndOffTheCircleBy006",
                    {kOrigin, "N2G00X0Y0", "N10G03X10.06Y0I5F100"},
                    O + Z0 + "end 3 ERROR : START and END RADIUS does not match"},
        ProgramCase{"EndOffTheCircleBy004",
                    {kOrigin, "N2G00X0Y0", "N10G03X10.04Y0I5F100", "N20M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 6.283185 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"ArcEndsOnTheCircleAtTheProgrammedZ",
                    {kOrigin, "N2G00X0Y0", "N10G02X10Y0Z90R5F100", "N20G01X11", "N30M02"},
                    O + Z0 +
                        "arc 5.0000 0.0000 100.0000 3.141593 0.000000 5.0000 100.0000\n"
                        "feed 11.0000 0.0000 90.0000 100.0000\nend 5 " +
                        kEnd2},
        ProgramCase{"ArcInXZ",
                    {kOrigin, "N2G00X0Y0Z0", "N3G18", "N4G02X10Z0R5F100", "N5G01X20", "N6M02"},
                    O +
                        "rapid 0.0000 0.0000 0.0000\n"
                        "arcxz 5.0000 0.0000 0.0000 3.141593 6.283185 5.0000 100.0000\n"
                        "feed 20.0000 0.0000 0.0000 100.0000\nend 6 " +
                        kEnd2},
        ProgramCase{"ArcInXZWithOffsets",
                    {kOrigin, "N2G00X0Y0Z0", "N3G18G03X10Z0I5K0F100", "N6M02"},
                    O +
                        "rapid 0.0000 0.0000 0.0000\n"
                        "arcxz 5.0000 0.0000 0.0000 3.141593 0.000000 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"FullCircleInYZ",
                    {kOrigin, "N2G00X0Y0Z0", "N4G19G03Y0Z0K5F100", "N6M02"},
                    O +
                        "rapid 0.0000 0.0000 0.0000\n"
                        "arcyz 0.0000 0.0000 5.0000 4.712389 10.995574 5.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"ArcMinimumZLimitHasNoLeadingBlank",
                    {"N1G50X0Y0Z0", "N2G00X-502Y-500Z-999.5", "N3G18G02X-498Z-999.5R2F100"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -502.0000 -500.0000 -999.5000\n"
                    "end 3 Minimum Z soft limit (Z-) reached"}));

// After G50 X0 Y0 Z0 each axis may run from -1000 to 0, both included. T2 adds 10 to Z, so after
// kOrigin Z90 just fits and Z90.1 does not; it also puts a start at Z0 over the limit before the
// end point matters. X1 Y-2000 breaks two limits and expects the Y message. Arcs are judged by
// their whole path: I10.001 from X-20 reaches X0.002. Feed per revolution is multiplied by the
// speed, 0.5 * 400 = 200. M06 uses up the selected tool. In the last case M02 ends the run before
// F0 is tested.
INSTANTIATE_TEST_SUITE_P(
    ExecutorChecks, ProgramRuns,
    ::testing::Values(
        ProgramCase{"MoveBeforeG50", {"N10G01X5F100"}, "end 1 No previous G50 has been executed"},
        ProgramCase{
            "FeedNotSet", {kOrigin, "N10G01X5"}, O + "end 2 Feed rate too small or not set"},
        ProgramCase{
            "FeedZero", {kOrigin, "N10G01X5F0"}, O + "end 2 Feed rate too small or not set"},
        ProgramCase{"FeedTooLarge", {kOrigin, "N10G01X5F10001"}, O + "end 2 Feed rate too large"},
        ProgramCase{"FeedLimitsInclusive",
                    {kOrigin, "N10G01X5F10000", "N20X6F1", "N30M02"},
                    O +
                        "feed 5.0000 100.0000 100.0000 10000.0000\n"
                        "feed 6.0000 100.0000 100.0000 1.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"PerRevolutionWithoutSpeed",
                    {kOrigin, "N10G95G01X5F2"},
                    O + "end 2 Feed rate too small or not set"},
        ProgramCase{"PerRevolution",
                    {kOrigin, "N10G95G01X5F0.5S400", "N20M02"},
                    O + "feed 5.0000 100.0000 100.0000 200.0000\nend 3 " + kEnd2},
        ProgramCase{"RapidNeedsNoFeed",
                    {kOrigin, "N10G00X5", "N20M02"},
                    O + "rapid 5.0000 100.0000 100.0000\nend 3 " + kEnd2},
        ProgramCase{"MaximumX",
                    {"N1G50X0Y0Z0", "N10G01X10F100"},
                    "setpos 0.0000 0.0000 0.0000\nend 2 Maximum X soft limit (X+) reached"},
        ProgramCase{"MinimumXEdge",
                    {"N1G50X0Y0Z0", "N10G01X-1000F100", "N20G01X-1000.1"},
                    "setpos 0.0000 0.0000 0.0000\nfeed -1000.0000 0.0000 0.0000 100.0000\n"
                    "end 3 Minimum X soft limit (X-) reached"},
        ProgramCase{"MinimumY",
                    {"N1G50X0Y0Z0", "N10G00Y-1001"},
                    "setpos 0.0000 0.0000 0.0000\nend 2 Minimum Y soft limit (Y-) reached"},
        ProgramCase{"MinimumZHasALeadingBlank",
                    {"N1G50X0Y0Z0", "N10G00Z-1001"},
                    "setpos 0.0000 0.0000 0.0000\nend 2  Minimum Z soft limit (Z-) reached"},
        ProgramCase{"MaximumY",
                    {"N1G50X0Y0Z0", "N10G00Y0.1"},
                    "setpos 0.0000 0.0000 0.0000\nend 2 Maximum Y soft limit (Y+) reached"},
        ProgramCase{"MaximumZ",
                    {"N1G50X0Y0Z0", "N10G00Z0.1"},
                    "setpos 0.0000 0.0000 0.0000\nend 2 Maximum Z soft limit (Z+) reached"},
        ProgramCase{"XIsTestedBeforeY",
                    {"N1G50X0Y0Z0", "N10G00X1Y-2000"},
                    "setpos 0.0000 0.0000 0.0000\nend 2 Minimum Y soft limit (Y-) reached"},
        ProgramCase{"StartIsTestedBeforeEnd",
                    {"N1G50X0Y0Z0", "N2T2M06", "N10G00X1Z-20"},
                    "setpos 0.0000 0.0000 0.0000\ntool 2\n"
                    "end 3 Maximum Z soft limit (Z+) reached"},
        ProgramCase{"LengthOffsetRaisesMachineZ",
                    {kOrigin, "N2G00Z80", "N3T2M06", "N10G00Z90", "N20G00Z90.1"},
                    O + "rapid 100.0000 100.0000 80.0000\ntool 2\n"
                        // The tool change repeats the modal G00 as a move of length 0.
                        "rapid 100.0000 100.0000 80.0000\nrapid 100.0000 100.0000 90.0000\n"
                        "end 5 Maximum Z soft limit (Z+) reached"},
        ProgramCase{"ArcLimitAlongTheArc",
                    {"N1G50X0Y0Z0", "N2G00X-5Y-10", "N10G02X-5Y-30R10F100"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -5.0000 -10.0000 0.0000\n"
                    "end 3 Maximum X soft limit (X+) reached"},
        ProgramCase{"ArcAwayFromTheLimit",
                    {"N1G50X0Y0Z0", "N2G00X-5Y-10", "N10G03X-5Y-30R10F100", "N20M02"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -5.0000 -10.0000 0.0000\n"
                    "arc -5.0000 -20.0000 0.0000 1.570796 4.712389 10.0000 100.0000\nend 4 " +
                        kEnd2},
        // R15925 over 800 mm: the arc bulges 5 mm, between the ends it is sampled at, above
        // the chord 1 mm under the Y+ limit.
        ProgramCase{"FlatArcPeakBeyondTheLimit",
                    {"N1G50X0Y0Z0", "N2G00X-900Y-1", "N10G02X-100Y-1R15925F100"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -900.0000 -1.0000 0.0000\n"
                    "end 3 Maximum Y soft limit (Y+) reached"},
        ProgramCase{"FlatArcPeakBeyondTheLimitInXZ",
                    {"N1G50X0Y0Z0", "N2G00X-900Z-1", "N3G18", "N10G03X-100Z-1R15925F100"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -900.0000 0.0000 -1.0000\n"
                    "end 4 Maximum Z soft limit (Z+) reached"},
        ProgramCase{"FullCircleTouchingTheLimitPasses",
                    {"N1G50X0Y0Z0", "N2G00X-20Y-10", "N10G03X-20Y-10I10J0F100", "N20M02"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -20.0000 -10.0000 0.0000\n"
                    "arc -10.0000 -10.0000 0.0000 3.141593 9.424778 10.0000 100.0000\nend 4 " +
                        kEnd2},
        ProgramCase{"FullCircleReachingPastTheLimit",
                    {"N1G50X0Y0Z0", "N2G00X-20Y-10", "N10G03X-20Y-10I10.001J0F100"},
                    "setpos 0.0000 0.0000 0.0000\nrapid -20.0000 -10.0000 0.0000\n"
                    "end 3 Maximum X soft limit (X+) reached"},
        ProgramCase{"ChangeWithoutTool",
                    {kOrigin, "N10M06"},
                    O + "end 2 Next tool index has not been defined"},
        ProgramCase{"SecondChangeWithoutTool",
                    {kOrigin, "N10T1M06", "N20M06"},
                    O + "tool 1\nend 3 Next tool index has not been defined"},
        ProgramCase{
            "FaultStopsTheBlocksMCode", {kOrigin, "N10G01X5F0M02"}, O + "end 2 M02 PROGRAM END"}));

} // namespace
} // namespace ruvize::testing
