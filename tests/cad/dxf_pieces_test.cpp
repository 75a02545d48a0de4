// A drawing read in pieces in parallel gives exactly what one reader gives, whatever the pieces
// and whatever the text: well-formed, damaged, cut short.
#include "cad/dxf_groups.h"
#include "cad/dxf_reader.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

namespace ruvize {
namespace {

// No text can be longer than this piece size, so the whole drawing goes to a single reader, whose
// result is the reference for the others.
constexpr std::size_t kOneReader = std::numeric_limits<std::size_t>::max();

std::string fixture(const std::string &name)
{
    // Found relative to this source file's path as it was compiled in, so the source tree must
    // still be there when the test runs.
    const auto path = std::filesystem::path(__FILE__).parent_path() / "dxf" / name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    return testing::TempDir::read(path.string());
}

// Every kind the reader knows, in both planes, between groups whose values read as codes
// (layer "0", colour 10) and entities it skips.
std::string mixedDrawing(int repeats)
{
    const std::string entities =
        "0\nLINE\n8\n0\n62\n10\n10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n"
        "0\nARC\n8\n0\n10\n5\n20\n5\n40\n2\n50\n270\n51\n90\n"
        "0\nCIRCLE\n8\n10\n10\n-3\n20\n1.5\n40\n0.5\n230\n-1\n"
        "0\nTEXT\n1\n0\n10\n0\n20\n0\n"
        "0\nLWPOLYLINE\n90\n4\n70\n1\n38\n1\n10\n0\n20\n0\n10\n4\n20\n0\n42\n1\n"
        "10\n4\n20\n4\n10\n0\n20\n4\n42\n-0.41421356237\n"
        "0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n2\n20\n0\n"
        "0\nVERTEX\n10\n2\n20\n2\n0\nSEQEND\n"
        "0\nCIRCLE\n10\n0\n20\n0\n40\n3\n210\n1\n220\n0\n230\n0\n"
        "0\nPOLYLINE\n66\n1\n70\n64\n0\nVERTEX\n10\n0\n20\n0\n0\nSEQEND\n";
    // The same entities also stand in a block before the ENTITIES section. A piece that begins
    // among them cannot tell from their text alone which section it is in.
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
                       "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n" +
                       entities + "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < repeats; ++i)
        text += entities;
    return text + "0\nENDSEC\n0\nEOF\n";
}

void expectSameResult(const DxfImport &pieces, const DxfImport &single)
{
    EXPECT_EQ(pieces.complete, single.complete);
    // Line numbers must count from the start of the drawing, although a piece may begin anywhere
    // in it.
    EXPECT_EQ(pieces.stopLine, single.stopLine);
    EXPECT_EQ(pieces.stopReason, single.stopReason);
    EXPECT_EQ(pieces.declaredUnits, single.declaredUnits);
    EXPECT_EQ(describeDxfImport(pieces), describeDxfImport(single));
    // A fatal check, because the loop indexes both lists up to the single reader's size.
    ASSERT_EQ(pieces.entities.size(), single.entities.size());
    for (std::size_t i = 0; i < single.entities.size(); ++i) {
        ASSERT_EQ(pieces.entities[i]->kind(), single.entities[i]->kind()) << i;
        // Snapshots hold the exact state, so coordinates have to agree to the last bit and not
        // just within a tolerance.
        ASSERT_EQ(pieces.entities[i]->snapshot(), single.entities[i]->snapshot()) << i;
    }
}

std::string replaced(std::string text, const std::string &from, const std::string &to,
                     std::size_t after)
{
    const std::size_t at = text.find(from, after);
    // This check does not stop the function, but a missing pattern still cannot pass unnoticed:
    // replace throws std::out_of_range for npos.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(DxfPieces, GiveWhatOneReaderGives)
{
    const std::string mixed = mixedDrawing(40);
    // Damage placed here leaves sound text on both sides, so pieces behind it may read well on
    // their own and still must not change the result.
    const std::size_t middle = mixed.size() / 2;
    // Longer line breaks shift every byte offset after the first line while the line numbers stay
    // the same.
    std::string crlf;
    for (char c : mixed)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        const char *name;
        std::string text;
        DxfUnits units = DxfUnits::Millimetres;
    };
    // A few changes have effects that are easy to miss. 1e308 still fits a double, but multiplied
    // by 25.4 for inches it overflows. Dropping one value line makes the reader take the following
    // codes for values and values for codes. Cutting the last four characters removes the EOF word
    // and its line break but leaves its code 0 without a value.
    const Case cases[] = {
        {"mixed", mixed},
        {"mixed in inches", mixed, DxfUnits::Inches},
        {"line breaks with carriage returns", crlf},
        {"part R12", fixture("part_r12.dxf")},
        {"part R2000", fixture("part_r2000.dxf")},
        {"part R2010", fixture("part_r2010.dxf")},
        {"inch drawing", fixture("inch_r2000.dxf"), DxfUnits::Inches},
        {"a bad number half way", replaced(mixed, "\n5\n", "\n5x\n", middle)},
        {"an unknown code half way", replaced(mixed, "\n40\n", "\n1090\n", middle)},
        {"a value too large in inches", replaced(mixed, "\n40\n2\n", "\n40\n1e308\n", middle),
         DxfUnits::Inches},
        {"a value line missing", replaced(mixed, "\n8\n0\n", "\n8\n", middle)},
        {"cut short inside a group", mixed.substr(0, middle)},
        {"cut short at a line end", mixed.substr(0, mixed.find('\n', middle) + 1)},
        {"no EOF", mixed.substr(0, mixed.size() - 4)},
        {"the ENTITIES section ended half way",
         replaced(mixed, "0\nLINE\n", "0\nENDSEC\n", middle)},
        {"EOF half way", replaced(mixed, "0\nLINE\n", "0\nEOF\n", middle)},
        // A header after the entities whose last variable is $INSUNITS, then more entities:
        // the 70 group of the second header belongs to it.
        {"a second header",
         replaced(mixed, "0\nLINE\n",
                  "0\nENDSEC\n0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
                  "0\nSECTION\n2\nHEADER\n70\n5\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nLINE\n",
                  middle)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DxfImport single = readDxf(c.text, c.units, kOneReader);
        // One byte asks for more pieces than the text has lines, and five bytes is too short for
        // many groups, so cuts fall inside them; the last size gives a few large pieces.
        for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{5}, std::size_t{64},
                                             std::size_t{333}, c.text.size() / 3}) {
            SCOPED_TRACE(pieceBytes);
            expectSameResult(readDxf(c.text, c.units, pieceBytes), single);
        }
    }
}

TEST(DxfPieces, TheDefaultPiecesMatchOneReaderOnALargeDrawing)
{
    const std::string text = mixedDrawing(6000); // several pieces of the default size
    // If the default piece size grew beyond this text, the comparison would no longer involve
    // several pieces; the check makes that a failure.
    ASSERT_GT(text.size(), 3 * kDxfPieceBytes);
    const DxfImport single = readDxf(text, DxfUnits::Millimetres, kOneReader);
    // Two readings that stopped at the same error would also match, so the reference must first be
    // complete.
    EXPECT_TRUE(single.complete);
    expectSameResult(readDxf(text, DxfUnits::Millimetres), single);
}

// Numbers in their common form are converted in one pass; every form gives the value the
// general conversion gives, to the bit.
TEST(DxfGroupReader, NumbersConvertAsTheGeneralConversionDoes)
{
    // The values cover the edges of a quick conversion: signed zeros, 15 and 16 digits, a whole
    // number beyond 64 bits, exponents, leading zeros and blanks, a plus sign and a bare decimal
    // point.
    const char *const reals[] = {"0",
                                 "-0",
                                 "0.0",
                                 "-0.0",
                                 "0.1",
                                 "0.125",
                                 "123.456",
                                 "-7.5",
                                 "0.30000000000000004",
                                 "123456789012345",
                                 "1234567890123456",
                                 "99999999999999999999",
                                 "0.000000000000001",
                                 "12345.6789012345",
                                 "1e5",
                                 "1.5E-3",
                                 "007.25",
                                 "  2.5",
                                 "\t-2.5",
                                 "+1.5",
                                 "5."};
    for (const char *value : reals) {
        SCOPED_TRACE(value);
        // Group code 10 carries a coordinate, so the value is read as a real; the blank before the
        // code must be skipped.
        const std::string text = std::string(" 10\n") + value + "\n";
        DxfGroupReader reader(text);
        DxfGroup group;
        ASSERT_EQ(reader.next(group), DxfGroupReader::Status::Group);
        std::string_view digits(value);
        // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed
        // before the expected value is computed.
        while (digits.front() == ' ' || digits.front() == '\t')
            digits.remove_prefix(1);
        if (digits.front() == '+')
            digits.remove_prefix(1);
        double expected = 0.0;
        std::from_chars(digits.data(), digits.data() + digits.size(), expected);
        // Comparing bytes tells -0 from 0, which the == operator treats as equal.
        EXPECT_EQ(std::memcmp(&group.real, &expected, sizeof expected), 0)
            << group.real << " against " << expected;
        // The text keeps the blanks and the sign that the conversion skipped.
        EXPECT_EQ(group.text, value);
    }
    struct Whole {
        const char *text;
        long long value;
    };
    // The longest number is above 2^53; on its way through a double it would turn into
    // 123456789012345680.
    for (const Whole &w : {Whole{"0", 0}, Whole{"-12", -12}, Whole{"  70", 70},
                           Whole{"123456789012345678", 123456789012345678LL}}) {
        SCOPED_TRACE(w.text);
        // The carriage return belongs to the line break and must not spoil the number.
        const std::string text = std::string("70\n") + w.text + "\r\n";
        DxfGroupReader reader(text);
        DxfGroup group;
        ASSERT_EQ(reader.next(group), DxfGroupReader::Status::Group);
        EXPECT_EQ(group.integer, w.value);
    }
}

} // namespace
} // namespace ruvize
