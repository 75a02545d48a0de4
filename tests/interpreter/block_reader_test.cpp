/*
 * Checks how BlockReader turns a program line into words, and how TextProgram splits a text into
 * lines. load() drops the blanks and cuts the line at a comment; readWord() then takes one letter
 * and number at a time and stops in front of whatever it cannot read. The loader is held against
 * loadByCharacters, a plain character loop, on chosen lines around the capacity and on random
 * ones. Readers are reused from line to line, so each load must also clear the position and the
 * out-of-range flag left by the block before.
 */
#include "interpreter/block_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

namespace ruvize {
namespace {

struct WordCase {
    const char *line;
    std::string words; // "L=value" per word read, then "|" and the rest of the block
};

// Reads until readWord fails, then appends what is left from position() on, so one string shows
// both the values and the place where the reader stopped: "X2EY1" gives "X=2 |EY1". %g prints six
// significant digits, so this does not prove a value exact; ExactDecimalValues does that.
std::string readAll(const char *line)
{
    BlockReader reader;
    EXPECT_TRUE(reader.load(line));
    std::string result;
    Word word;
    while (reader.readWord(word)) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%c=%g ", word.letter, word.value);
        result += buffer;
    }
    result += "|";
    result += std::string(reader.text().substr(reader.position()));
    return result;
}

class WordReading : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordReading, ReadsWordsUpToTheFirstUnreadableCharacter)
{
    EXPECT_EQ(readAll(GetParam().line), GetParam().words);
}

// Blanks inside a word vanish, so "N 10" reads as N=10. A lower-case letter, a letter without
// digits after it and a sign or digit without a letter before it are no words. A number too small
// for a double reads as 0, while one too large stops the reader.
INSTANTIATE_TEST_SUITE_P(
    Blocks, WordReading,
    ::testing::Values(
        WordCase{"N 10 G 01 X 5", "N=10 G=1 X=5 |"}, WordCase{"X1.5E2", "X=150 |"},
        WordCase{"X1.5e-1Y2", "X=0.15 Y=2 |"}, WordCase{"X-.5Y+3.", "X=-0.5 Y=3 |"},
        // An exponent without digits is not part of the number.
        WordCase{"X2EY1", "X=2 |EY1"}, WordCase{"G1.9", "G=1.9 |"}, WordCase{"x5", "|x5"},
        WordCase{"N10g01", "N=10 |g01"}, WordCase{"X", "|X"}, WordCase{"X.", "|X."},
        WordCase{"X-Y", "|X-Y"}, WordCase{"5X", "|5X"}, WordCase{"+X1", "|+X1"},
        // A comment ends the block; the words before it stay.
        WordCase{"N10G01X5(CUT)", "N=10 G=1 X=5 |"}, WordCase{"N10 (CUT HERE)", "N=10 |"},
        WordCase{"X123456789012345678901234", "X=1.23457e+23 |"}, WordCase{"X0.1", "X=0.1 |"},
        // A number beyond the range of a double is no word: the reader stops in front of it.
        WordCase{"N1X1e999", "N=1 |X1e999"}, WordCase{"X1e-999", "X=0 |"}));

TEST(BlockReader, RemembersANumberOutOfRangeUntilTheNextBlock)
{
    BlockReader reader;
    Word word;
    ASSERT_TRUE(reader.load("N1X-1e400"));
    EXPECT_TRUE(reader.readWord(word));
    EXPECT_FALSE(reader.numberOutOfRange());
    EXPECT_FALSE(reader.readWord(word));
    EXPECT_TRUE(reader.numberOutOfRange());
    // The flag belongs to one block: loading the next must clear it, and 1e300, still within the
    // range of a double, must not set it again.
    ASSERT_TRUE(reader.load("N2X1e300"));
    EXPECT_FALSE(reader.numberOutOfRange());
    // Both reads go into the same word, so the value checked below is that of X, the second one.
    EXPECT_TRUE(reader.readWord(word) && reader.readWord(word));
    EXPECT_EQ(word.value, 1e300);
}

TEST(BlockReader, ExactDecimalValues)
{
    const char *texts[] = {"0.1",      "25.4",        "-123.456",
                           "0.000001", "99999.99999", "3.14159265358979"};
    for (const char *text : texts) {
        double value = 0.0;
        // parseNumber returns how many characters it used, which must be the whole text here. The
        // value is then compared without a tolerance: it must be the very double that std::stod
        // gives.
        ASSERT_EQ(BlockReader::parseNumber(text, std::strlen(text), value), std::strlen(text));
        EXPECT_EQ(value, std::stod(text)) << text;
    }
}

TEST(BlockReader, EmptyBlocksAreBlankLinesAndCommentLines)
{
    BlockReader reader;
    for (const char *line : {"", "   ", "\t", "(COMMENT)", "  (X5)"}) {
        ASSERT_TRUE(reader.load(line));
        EXPECT_TRUE(reader.isEmptyBlock()) << line;
    }
    ASSERT_TRUE(reader.load("N10"));
    EXPECT_FALSE(reader.isEmptyBlock());
}

TEST(BlockReader, AFailedReadLeavesThePosition)
{
    BlockReader reader;
    ASSERT_TRUE(reader.load("N10Q"));
    Word word;
    ASSERT_TRUE(reader.readWord(word));
    // "N10" takes three characters, so the reader stands at the Q and must still stand there after
    // the failed read. readWord also returns false at the end of a block; atBlockEnd() tells the
    // two apart.
    EXPECT_EQ(reader.position(), 3);
    EXPECT_FALSE(reader.readWord(word));
    EXPECT_EQ(reader.position(), 3);
    EXPECT_FALSE(reader.atBlockEnd());
}

TEST(BlockReader, BlocksLongerThanTheBufferAreRefused)
{
    BlockReader reader;
    // One digit is dropped to make room for the N, so the first line fills the buffer exactly and
    // its trailing blanks take no room. With all the digits the N makes it one character too long.
    std::string fits(BlockReader::kCapacity, '1');
    EXPECT_TRUE(reader.load("N" + fits.substr(1) + "   "));
    EXPECT_FALSE(reader.load("N" + fits));
}

// What loading a line must give, as a plain scan: the characters up to a comment without the
// blanks, or nothing when they do not fit.
struct LoadedBlock {
    // The defaults describe a refused line. As the comparison covers all three members, a reader
    // that refuses a line must also hold no text and report no comment.
    bool loaded = false;
    std::string text;
    // True only when words come before the comment. A line that starts with its comment has "(" as
    // its text instead.
    bool endsAtComment = false;
    bool operator==(const LoadedBlock &) const = default;
};

LoadedBlock loadByCharacters(std::string_view line)
{
    LoadedBlock block;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // Tested before the capacity, so a comment right after a full block still loads. Blanks
        // are skipped earlier still and never count towards the capacity.
        if (c == '(') {
            if (block.text.empty())
                block.text = "(";
            else
                block.endsAtComment = true;
            break;
        }
        // One character too many refuses the whole line, even if a comment follows it; the part
        // already gathered is given up.
        if (block.text.size() == BlockReader::kCapacity)
            return {};
        block.text += c;
    }
    block.loaded = true;
    return block;
}

// Loads with the real reader and gathers the result in the form loadByCharacters gives. The
// position and the flag are checked here, so every comparison also proves that they were reset,
// for refused lines too.
LoadedBlock load(BlockReader &reader, std::string_view line)
{
    LoadedBlock block;
    block.loaded = reader.load(line);
    block.text = reader.text();
    block.endsAtComment = reader.endsAtComment();
    EXPECT_EQ(reader.position(), 0);
    EXPECT_FALSE(reader.numberOutOfRange());
    return block;
}

// GoogleTest prints blocks through this when a comparison fails, so the message shows the text
// itself.
std::ostream &operator<<(std::ostream &out, const LoadedBlock &block)
{
    return out << block.loaded << " '" << block.text << "' " << block.endsAtComment;
}

TEST(BlockReader, LoadsAsTheCharacterScanAtTheCapacity)
{
    const std::size_t capacity = BlockReader::kCapacity;
    const std::string full(capacity, '1');
    // The capacity counts kept characters only: full + "(" and " " + full load, while full + "1("
    // is refused. The line with a NUL in it is given its length, as a plain literal would end
    // there.
    const std::string lines[] = {"",
                                 "(",
                                 " \t\r\n",
                                 "  ( X1 )",
                                 "N1(",
                                 "N1 \t(X",
                                 "((N1",
                                 "N1\x80\xff\x01\x7f(",
                                 std::string("X1\0Y2 (", 7),
                                 full,
                                 full + "1",
                                 full + "(",
                                 full + " (",
                                 full + "1(",
                                 full + "   \t",
                                 " " + full,
                                 " " + full + "1",
                                 full.substr(1) + "(" + full,
                                 "(" + full + full};
    BlockReader reader;
    for (const std::string &line : lines) {
        ASSERT_TRUE(reader.load("N1X1e999Y2")) << "a block before leaves nothing behind";
        Word word;
        // Reads N1 and fails at X1e999, which leaves the position moved and the out-of-range flag
        // set for the next load to clear.
        while (reader.readWord(word)) {
        }
        EXPECT_EQ(load(reader, line), loadByCharacters(line)) << line.size();
    }
}

// Random lines of the characters the loader sorts: short ones, and long ones around the
// capacity with few or many blanks, so that the blanks decide whether the words fit.
TEST(BlockReader, LoadsAsTheCharacterScanOnRandomLines)
{
    // The fixed seed brings a failing line back on the next run.
    std::mt19937 random(26);
    const std::string blanks = " \t\r\n";
    const std::string others = "NX1.-\x80\xff";
    const std::size_t capacity = BlockReader::kCapacity;
    std::uniform_int_distribution<std::size_t> shortLength(0, 40);
    std::uniform_int_distribution<std::size_t> longLength(capacity - 10, capacity + 60);
    std::uniform_real_distribution<double> share(0.0, 0.2);
    BlockReader reader;
    int refused = 0;
    for (int n = 0; n < 4000; ++n) {
        const std::size_t size = n % 2 ? shortLength(random) : longLength(random);
        std::bernoulli_distribution blank(share(random));
        // Half of the long lines get very few comments. At 0.05 a "(" comes after about twenty
        // characters that are not blanks, and the scan would seldom get as far as the capacity.
        std::bernoulli_distribution comment(n % 4 == 0 ? 0.001 : 0.05);
        std::string line;
        while (line.size() < size) {
            if (blank(random))
                line += blanks[random() % blanks.size()];
            else if (comment(random))
                line += '(';
            else
                line += others[random() % others.size()];
        }
        const LoadedBlock expected = loadByCharacters(line);
        ASSERT_EQ(load(reader, line), expected) << line;
        refused += !expected.loaded;
    }
    // Keeps the comparison from passing on one outcome alone: of the 4000 lines, enough must be
    // refused and enough loaded.
    EXPECT_GT(refused, 100);
    EXPECT_LT(refused, 1900);
}

} // namespace
} // namespace ruvize

#include "interpreter/text_program.h"

namespace ruvize {
namespace {

TEST(TextProgram, SplitsLinesAndDropsCarriageReturns)
{
    TextProgram program;
    // "\r\n" ends one line, the "\n" after it makes an empty one, and the last line counts without
    // a line end.
    program.setText("N10G00X1\r\n\nN20M02\nlast");
    ASSERT_EQ(program.lineCount(), 4u);
    EXPECT_EQ(program.line(0), "N10G00X1");
    EXPECT_EQ(program.line(1), "");
    EXPECT_EQ(program.line(2), "N20M02");
    EXPECT_EQ(program.line(3), "last");
    EXPECT_FALSE(program.tool(1).used);
    // A new text replaces the old lines, and an empty text has no lines at all, not one empty
    // line.
    program.setText("");
    EXPECT_EQ(program.lineCount(), 0u);
}

} // namespace
} // namespace ruvize
