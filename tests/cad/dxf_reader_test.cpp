/*
 * Feeds DXF text to readDxf and compares the DxfImport it returns: the entities in drawing order,
 * the counts of lines, arcs and skipped kinds, and the line and reason of a stop. The text comes
 * from fixture files or is built inline with drawing() and kLine, whose fixed line counts make the
 * expected stop lines predictable. expectLine and expectArc look at the concrete type first, then
 * at the geometry to within 1e-9. The summary text of describeDxfImport and the arc geometry of
 * bulgeSegment are also tested directly, without a drawing.
 */
#include "cad/bulge_segment.h"
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/dxf_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace ruvize {
namespace {

constexpr double kPi = std::numbers::pi;

// The path is resolved from the location of this source file, so the tests do not depend on the
// working directory. The binary mode keeps line ends as they are on disk.
std::string fixture(const std::string &name)
{
    const auto path = std::filesystem::path(__FILE__).parent_path() / "dxf" / name;
    std::ifstream in(path, std::ios::binary);
    // This check does not end the test: with a missing file the function returns an empty string,
    // and the checks on the import then fail as well.
    EXPECT_TRUE(in) << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// An ENTITIES section of the given groups, "code\nvalue\n" each, in a complete drawing.
std::string drawing(const std::string &groups)
{
    return "0\nSECTION\n2\nENTITIES\n" + groups + "0\nENDSEC\n0\nEOF\n";
}

// Seven groups on 14 lines: a line from (1, 2, 0) to (3, 4, 0). The closing newline lets further
// groups be appended, which then belong to this LINE until the next group 0.
const char *const kLine = "0\nLINE\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n";

void expectLine(const CadEntity &entity, Point3 a, Point3 b)
{
    const auto *line = dynamic_cast<const CadLine *>(&entity);
    // A fatal check leaves this helper before the null pointer is used, but not the calling test,
    // which goes on with its next statement.
    ASSERT_NE(line, nullptr) << "kind " << entity.kind();
    EXPECT_NEAR(line->x1, a.x, 1e-9);
    EXPECT_NEAR(line->y1, a.y, 1e-9);
    EXPECT_NEAR(line->z1, a.z, 1e-9);
    EXPECT_NEAR(line->x2, b.x, 1e-9);
    EXPECT_NEAR(line->y2, b.y, 1e-9);
    EXPECT_NEAR(line->z2, b.z, 1e-9);
}

// Angles are in radians and compared as stored, without reducing them by full turns: an arc
// expected to end at 2.5 pi fails if it ends at 0.5 pi, though the point is the same.
void expectArc(const CadEntity &entity, Point3 centre, double radius, double start, double end)
{
    const auto *arc = dynamic_cast<const CadArc *>(&entity);
    ASSERT_NE(arc, nullptr) << "kind " << entity.kind();
    EXPECT_NEAR(arc->cx, centre.x, 1e-9);
    EXPECT_NEAR(arc->cy, centre.y, 1e-9);
    EXPECT_NEAR(arc->cz, centre.z, 1e-9);
    EXPECT_NEAR(arc->radius, radius, 1e-9);
    EXPECT_NEAR(arc->startAngle, start, 1e-9);
    EXPECT_NEAR(arc->endAngle, end, 1e-9);
}

// The same part written by an independent writer in three versions of the format: R12 with
// POLYLINE/VERTEX, R2000 and R2010 with LWPOLYLINE and handles, owners and subclass markers
// on every entity.
TEST(DxfReader, ReadsThePartFromEveryVersion)
{
    // The expected skips differ by version because the R12 part has no SPLINE to report, while the
    // two newer ones do.
    const std::map<std::string, int> olderSkips = {{"INSERT", 2}, {"TEXT", 1}};
    const std::map<std::string, int> newerSkips = {{"INSERT", 2}, {"SPLINE", 1}, {"TEXT", 1}};
    for (const auto &[file, skipped] :
         {std::pair{"part_r12.dxf", olderSkips}, std::pair{"part_r2000.dxf", newerSkips},
          std::pair{"part_r2010.dxf", newerSkips}}) {
        SCOPED_TRACE(file);
        const DxfImport result = readDxf(fixture(file), DxfUnits::Millimetres);
        EXPECT_TRUE(result.complete) << result.stopLine << ": " << result.stopReason;
        // The block's line and circle stay out: only the ENTITIES section is read.
        ASSERT_EQ(result.entities.size(), 8u);
        // The circle counts as an arc, so three lines and five arcs make up the eight entities.
        EXPECT_EQ(result.lines, 3);
        EXPECT_EQ(result.arcs, 5);
        EXPECT_EQ(result.skipped, skipped);
        const auto &e = result.entities;
        expectLine(*e[0], {0, 0, 0}, {100, 0, 0});
        // The end angle is kept above the start by adding a full turn: 90 degrees becomes 450,
        // which is 2.5 pi, and the sweep is 450 - 270 = 180 degrees.
        expectArc(*e[1], {50, 50, 0}, 20, 1.5 * kPi, 2.5 * kPi); // 270 to 90 wraps
        expectArc(*e[2], {5, 5, 0}, 2, 0, 2 * kPi);              // a circle
        // Mirrored: seen from above it runs from 90 to 180 degrees around (30, 50).
        expectArc(*e[3], {30, 50, 0}, 5, 0.5 * kPi, kPi);
        // The closed outline with its two bulges.
        expectLine(*e[4], {0, 0, 0}, {60, 0, 0});
        // A half circle from (60, 0) to (60, 20): its centre is the middle of the chord and its
        // radius half of the chord's 20.
        expectArc(*e[5], {60, 10, 0}, 10, 1.5 * kPi, 2.5 * kPi);
        expectLine(*e[6], {60, 20, 0}, {0, 20, 0});
        // The outline runs from (0, 20), at 45 degrees from the centre, clockwise to (0, 0) at
        // -45. Arcs are stored counter-clockwise, so the ends swap: 315 to 405 degrees, or 1.75 to
        // 2.25 pi. The chord of 20 over a quarter turn gives the radius 20 / sqrt(2) = 10 *
        // sqrt(2).
        expectArc(*e[7], {-10, 10, 0}, 10 * std::sqrt(2.0), 1.75 * kPi, 2.25 * kPi);
    }
}

// The units passed by the caller decide the scale, not the ones in the drawing's header. The same
// text is read both ways: the end (1, 2) becomes (25.4, 50.8) as inches and stays (1, 2) as
// millimetres.
TEST(DxfReader, ScalesInchDrawings)
{
    const std::string text = fixture("inch_r2000.dxf");
    const DxfImport inches = readDxf(text, DxfUnits::Inches);
    ASSERT_EQ(inches.entities.size(), 2u);
    expectLine(*inches.entities[0], {0, 0, 0}, {25.4, 50.8, 0});
    // Radii and centres are scaled like end points, 0.5 inch to 12.7, while the angles must stay
    // as they are.
    expectArc(*inches.entities[1], {25.4, 25.4, 0}, 12.7, 0, 2 * kPi);

    const DxfImport millimetres = readDxf(text, DxfUnits::Millimetres);
    ASSERT_EQ(millimetres.entities.size(), 2u);
    expectLine(*millimetres.entities[0], {0, 0, 0}, {1, 2, 0});

    // The drawing's header says inches: read as millimetres, the summary points it out.
    EXPECT_EQ(describeDxfImport(inches), "DXF import: 1 line and 1 arc added");
    EXPECT_EQ(describeDxfImport(millimetres),
              "DXF import: 1 line and 1 arc added; the drawing gives its units as inches");
    // The mismatch the other way round: a millimetre drawing read as inches. The semicolon at the
    // end of the searched text is there because the skipped kinds of this part follow the note.
    const DxfImport metric = readDxf(fixture("part_r2000.dxf"), DxfUnits::Inches);
    EXPECT_EQ(metric.declaredUnits, 4);
    EXPECT_NE(describeDxfImport(metric).find("; the drawing gives its units as millimetres;"),
              std::string::npos);
}

// Split at line feeds alone, the codes and values would end in a carriage return, and a code such
// as "10\r" would not pass as a number. The counts are enough here, as the geometry of this part
// is checked in the test of all versions.
TEST(DxfReader, CarriageReturnsReadAsLineFeeds)
{
    std::string text = fixture("part_r2010.dxf");
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const DxfImport result = readDxf(crlf, DxfUnits::Millimetres);
    EXPECT_TRUE(result.complete) << result.stopLine << ": " << result.stopReason;
    EXPECT_EQ(result.lines, 3);
    EXPECT_EQ(result.arcs, 5);
}

TEST(DxfReader, SectionBoundaries)
{
    // Outside ENTITIES nothing is imported; the last entity before ENDSEC is; nothing after
    // EOF is read, not even a malformed group.
    const std::string text = std::string("0\nSECTION\n2\nBLOCKS\n") + kLine +
                             "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + kLine +
                             "0\nENDSEC\n0\nEOF\n" + kLine + "x\ny\n";
    // The same LINE stands in BLOCKS, in ENTITIES and after EOF, so a count other than one tells
    // that a boundary was missed. Reading on past EOF would also reach the code "x" and leave the
    // import incomplete.
    const DxfImport result = readDxf(text, DxfUnits::Millimetres);
    EXPECT_TRUE(result.complete);
    ASSERT_EQ(result.entities.size(), 1u);
    expectLine(*result.entities[0], {1, 2, 0}, {3, 4, 0});
    // The LINE in BLOCKS is passed over without a mention: the skipped kinds count what ENTITIES
    // holds and the import cannot use.
    EXPECT_TRUE(result.skipped.empty());
}

// The first LINE lies at height 5 and the second gives neither heights nor a start point. Values
// left over from the first would show up in the second, so the coordinates have to start from zero
// for a new entity.
TEST(DxfReader, EntitiesWithoutZLieAtZero)
{
    const DxfImport result = readDxf(
        drawing("0\nLINE\n10\n0\n20\n0\n30\n5\n11\n1\n21\n0\n31\n5\n0\nLINE\n11\n1\n21\n1\n"),
        DxfUnits::Millimetres);
    ASSERT_EQ(result.entities.size(), 2u);
    expectLine(*result.entities[1], {0, 0, 0}, {1, 1, 0});
}

TEST(DxfReader, Polylines)
{
    // Open: no closing segment. Closed with the first vertex repeated: no empty segment.
    // A 3D polyline: straight lines with their heights. A mesh: skipped.
    const DxfImport result = readDxf(
        drawing("0\nLWPOLYLINE\n90\n3\n70\n0\n38\n2\n10\n0\n20\n0\n10\n5\n20\n0\n10\n5\n20\n5\n"
                "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n0\n20\n0\n10\n5\n20\n0\n10\n0\n20\n0\n"
                "0\nPOLYLINE\n66\n1\n70\n8\n0\nVERTEX\n10\n0\n20\n0\n30\n1\n70\n32\n"
                "0\nVERTEX\n10\n0\n20\n4\n30\n2\n70\n32\n0\nSEQEND\n"
                "0\nPOLYLINE\n66\n1\n70\n64\n0\nVERTEX\n10\n0\n20\n0\n0\nSEQEND\n"),
        DxfUnits::Millimetres);
    EXPECT_TRUE(result.complete);
    ASSERT_EQ(result.entities.size(), 5u);
    // The elevation in group 38 applies to the whole LWPOLYLINE, so both of its segments lie at
    // height 2.
    expectLine(*result.entities[0], {0, 0, 2}, {5, 0, 2});
    expectLine(*result.entities[1], {5, 0, 2}, {5, 5, 2});
    // The closed outline has three vertices, the third equal to the first. Its closing segment
    // would run from (0, 0) to (0, 0) and is dropped, which leaves two lines.
    expectLine(*result.entities[2], {0, 0, 0}, {5, 0, 0});
    expectLine(*result.entities[3], {5, 0, 0}, {0, 0, 0});
    expectLine(*result.entities[4], {0, 0, 1}, {0, 4, 2});
    // The mesh counts once, under a name of its own. Its VERTEX and SEQEND belong to it and must
    // not appear as skipped kinds.
    EXPECT_EQ(result.skipped, (std::map<std::string, int>{{"POLYLINE mesh", 1}}));
}

// Groups 210, 220 and 230 give the extrusion direction (1, 0, 0), so this circle stands upright.
// Importing it by centre and radius alone would lay it flat, so it is left out, and the reason
// becomes part of the skipped kind's name.
TEST(DxfReader, ArcsOutOfThePlaneAreReported)
{
    const DxfImport result = readDxf(
        drawing("0\nCIRCLE\n10\n0\n20\n0\n40\n3\n210\n1\n220\n0\n230\n0\n"), DxfUnits::Millimetres);
    EXPECT_TRUE(result.entities.empty());
    EXPECT_EQ(result.skipped, (std::map<std::string, int>{{"CIRCLE outside the XY plane", 1}}));
}

// Each text holds one complete LINE, then the fault; the LINE stays, the entity being read
// when the fault comes does not.
TEST(DxfReader, StopsAtTheFirstMalformedGroup)
{
    const std::string start = std::string("0\nSECTION\n2\nENTITIES\n") + kLine; // 18 lines
    struct Case {
        std::string tail;
        int line;
        std::string reason;
    };
    const Case cases[] = {
        {"0\nLINE\nten\n1\n", 21, "'ten' is not a group code"},
        {"0\nLINE\n10 \n1\n", 21, "'10 ' is not a group code"},
        {"0\nLINE\n10\n1.5x\n", 22, "the value '1.5x' of group 10 is not a number"},
        {"0\nLINE\n10\nnan\n", 22, "the value 'nan' of group 10 is not a number"},
        {"0\nLINE\n70\n1.5\n", 22, "the value '1.5' of group 70 is not a whole number"},
        {"0\nLINE\n1090\n1\n", 21, "group code 1090 is unknown"},
        {"0\nLINE\n1080\n1\n", 21, "group code 1080 is unknown"},
        {"0\nLINE\n1079\n1.5\n", 22, "the value '1.5' of group 1079 is not a whole number"},
        {"0\nLINE\n10\n", 22, "the file ends inside a group"},
        {"0\nLINE\n10\n1\n", 23, "the file ends before its EOF group"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail);
        const DxfImport result = readDxf(start + c.tail, DxfUnits::Millimetres);
        EXPECT_FALSE(result.complete);
        EXPECT_EQ(result.stopLine, c.line);
        EXPECT_EQ(result.stopReason, c.reason);
        // Exactly one entity: the second LINE had begun when the fault came and must not be added
        // half read.
        ASSERT_EQ(result.entities.size(), 1u);
        expectLine(*result.entities[0], {1, 2, 0}, {3, 4, 0});
    }
}

// Extended data of other programs rides on the entities; its integers run from 1060 to 1079.
TEST(DxfReader, ExtendedDataIntegersAreRead)
{
    // Both ends of the range and some codes between them. 1072 stands for those that have no
    // common use but must not stop the import.
    for (const int code : {1060, 1070, 1071, 1072, 1079}) {
        SCOPED_TRACE(code);
        const std::string group = std::to_string(code) + "\n7\n";
        // The group follows kLine directly, so it is read as part of that LINE, which still has to
        // come out with its coordinates unchanged.
        const DxfImport result = readDxf(drawing(kLine + group), DxfUnits::Millimetres);
        EXPECT_TRUE(result.complete) << result.stopReason;
        ASSERT_EQ(result.entities.size(), 1u);
        expectLine(*result.entities[0], {1, 2, 0}, {3, 4, 0});
    }
}

TEST(DxfReader, RefusesValuesThatOverflowInMillimetres)
{
    const DxfImport result = readDxf(drawing("0\nLINE\n10\n1e308\n"), DxfUnits::Inches);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.stopLine, 8);
    EXPECT_EQ(result.stopReason, "the value of group 10 is too large");
    EXPECT_TRUE(result.entities.empty());
}

TEST(DxfReader, BinaryDrawingsAreNamed)
{
    // The length is given because the text holds null bytes: built from the pointer alone, the
    // string would end at the first of them. 18 characters, CR, LF, 0x1a, two nulls and the 7 of
    // SECTION make 30.
    const DxfImport result =
        readDxf(std::string("AutoCAD Binary DXF\r\n\x1a\0\0SECTION", 30), DxfUnits::Millimetres);
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.stopLine, 1);
    EXPECT_EQ(result.stopReason, "this is a binary DXF file; save the drawing as ASCII DXF");
}

TEST(DxfReader, DescribesWhatItDid)
{
    // The result is filled in by hand, so the wording is tested apart from the reader: singular
    // and plural, then the stop, then the skipped kinds. Those come out in the map's alphabetical
    // order, INSERT before TEXT, whatever the order of insertion.
    DxfImport result;
    result.lines = 1;
    result.arcs = 2;
    EXPECT_EQ(describeDxfImport(result), "DXF import: 1 line and 2 arcs added");
    result.complete = false;
    result.stopLine = 57;
    result.stopReason = "group code 1090 is unknown";
    result.skipped = {{"TEXT", 2}, {"INSERT", 1}};
    EXPECT_EQ(describeDxfImport(result), "DXF import: 1 line and 2 arcs added; stopped at line "
                                         "57: group code 1090 is unknown; skipped 1 INSERT, 2 "
                                         "TEXT");

    // Fourteen kinds, A to N, against a limit of twelve named ones: the last two are summed up as
    // "2 other kinds", which keeps the message short.
    result.skipped.clear();
    for (char c = 'A'; c <= 'N'; ++c)
        result.skipped[std::string(1, c)] = 1;
    const std::string many = describeDxfImport(result);
    EXPECT_EQ(
        many.substr(many.find("skipped")),
        "skipped 1 A, 1 B, 1 C, 1 D, 1 E, 1 F, 1 G, 1 H, 1 I, 1 J, 1 K, 1 L and 2 other kinds");
}

// A bulge is the tangent of a quarter of the arc's sweep: 0 is a straight line and 1 a half
// circle, as tan(45 degrees) = 1. Its sign gives the direction, positive for counter-clockwise.
TEST(BulgeSegment, StraightHalfCircleAndNothing)
{
    expectLine(*bulgeSegment({0, 0, 1}, {4, 0, 1}, 0.0), {0, 0, 1}, {4, 0, 1});
    // Counter-clockwise over the top... and clockwise under it: the same circle, other half.
    expectArc(*bulgeSegment({4, 0, 1}, {0, 0, 1}, 1.0), {2, 0, 1}, 2, 0, kPi);
    // Clockwise from (0, 0) to (4, 0) passes through (2, 2), the same upper half as the arc
    // before. Stored counter-clockwise, it runs from 0 to pi again.
    expectArc(*bulgeSegment({0, 0, 1}, {4, 0, 1}, -1.0), {2, 0, 1}, 2, 0, kPi);
    // The same two ends with a positive bulge go through (2, -2) instead, from pi to 2 pi.
    expectArc(*bulgeSegment({0, 0, 0}, {4, 0, 0}, 1.0), {2, 0, 0}, 2, kPi, 2 * kPi);
    // Equal ends give no chord to derive a centre and radius from, so there is no segment even
    // with a bulge. Callers have to expect the null.
    EXPECT_EQ(bulgeSegment({1, 1, 0}, {1, 1, 0}, 0.5), nullptr);
}

} // namespace
} // namespace ruvize
