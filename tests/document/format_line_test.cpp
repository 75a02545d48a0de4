/*
 * Checks how formatLine lays out a program line: words start on columns that are multiples of
 * eight, and a comment follows the last word directly. Further tests cover a caret that has to
 * stay with its character and lines that become too long. isLaidOut, the quick check for lines
 * that need no layout, is compared with formatLine itself and with isLaidOutByColumns, a plain
 * scan written here as a reference. Random lines come from fixed seeds, so a failure can be
 * repeated.
 */
#include "document/line_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string_view>

namespace ruvize {
namespace {

// A line as typed and as formatLine must leave it.
struct LayoutCase {
    const char *typed;
    const char *stored;
};

class FormatLineTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FormatLineTest, LaysOutWordsOnColumnsOfEight)
{
    std::string text = GetParam().typed;
    ASSERT_TRUE(formatLine(text));
    EXPECT_EQ(text, GetParam().stored);
    // Laying out must be stable: a line that has been laid out once may pass through again without
    // its columns moving.
    std::string again = text;
    ASSERT_TRUE(formatLine(again));
    EXPECT_EQ(again, text) << "a second layout changes nothing";
}

// Capital letters start words, with or without a blank before them; lower case does not, so x5 and
// y7 join the word before. N12345678 is nine characters long and runs past column 8, which puts G1
// on 16. Blanks inside a comment stay, also when it is not closed, and those at the end of a line
// go.
INSTANTIATE_TEST_SUITE_P(Lines, FormatLineTest,
                         ::testing::Values(LayoutCase{"N10 G01 X5.0 Y-2 (CUT HERE)",
                                                      "N10     G01     X5.0    Y-2(CUT HERE)"},
                                           LayoutCase{"N10G01X5.0", "N10     G01     X5.0"},
                                           LayoutCase{"  G0 x5 y7", "G0x5y7"},
                                           LayoutCase{"(COMMENT  FIRST)   ", "(COMMENT  FIRST)"},
                                           LayoutCase{"N12345678G1", "N12345678       G1"},
                                           LayoutCase{"", ""}, LayoutCase{" ", ""},
                                           LayoutCase{"G1 (A B C", "G1(A B C"}));

TEST(FormatLine, CommentStartsAtColumnTwentySeven)
{
    std::string text = "N10 G01 X5.0 Y-2 (CUT HERE)";
    ASSERT_TRUE(formatLine(text));
    EXPECT_EQ(text.find('N'), 0u);
    EXPECT_EQ(text.find('G'), 8u);
    EXPECT_EQ(text.find('X'), 16u);
    EXPECT_EQ(text.find('Y'), 24u);
    // Y-2 fills columns 24 to 26. The comment starts right behind it and is not moved on to column
    // 32.
    EXPECT_EQ(text.find('('), 27u);
}

// Caret positions count from 0 and may equal the length of the line, which is the place behind its
// last character.
struct CaretCase {
    const char *typed;
    int caretBefore;
    int caretAfter;
};

class FormatLineCaretTest : public ::testing::TestWithParam<CaretCase> {};

TEST_P(FormatLineCaretTest, CaretFollowsItsCharacter)
{
    std::string text = GetParam().typed;
    int caret = GetParam().caretBefore;
    ASSERT_TRUE(formatLine(text, &caret));
    EXPECT_EQ(caret, GetParam().caretAfter) << text;
}

// The caret keeps its character, not its column: on the G of "N10 G01" it goes from 4 to 8. In
// "N10 G01   " position 8 lies among blanks that are dropped, so it moves to the new end, 11. "G1
// (A  " is tried with two carets: behind both blanks it ends at 6, behind the first at 5.
INSTANTIATE_TEST_SUITE_P(Carets, FormatLineCaretTest,
                         ::testing::Values(CaretCase{"N10 G01", 4, 8},  // on the G
                                           CaretCase{"N10 G01", 3, 8},  // space skipped to G
                                           CaretCase{"N10 G01", 6, 10}, // on the 1
                                           CaretCase{"N10 G01", 7, 11}, // past the end
                                           CaretCase{"N10 G01   ", 8, 11},
                                           CaretCase{"G1 (A B)", 6, 5},
                                           // a blank typed at the end of a comment stays
                                           CaretCase{"G1 (A ", 6, 5}, CaretCase{"G1 (A  ", 7, 6},
                                           CaretCase{"G1 (A  ", 6, 5}));

TEST(FormatLine, ACaretInTheCommentKeepsTheBlanksBeforeIt)
{
    // A line may be laid out while its comment is still being typed. If the blank before the caret
    // were dropped, the next word would join RECOVER. One column is lost before the comment, so
    // the caret goes from 13 to 12.
    std::string typing = "N70 (RECOVER ";
    int caret = 13;
    ASSERT_TRUE(formatLine(typing, &caret));
    EXPECT_EQ(typing, "N70(RECOVER ");
    EXPECT_EQ(caret, 12);
    // Blanks after the caret, and every trailing blank without a caret, still go.
    std::string after = "N70 (AB  ";
    // Position 7 is right behind the B, so the two blanks lie after the caret and are not needed
    // for typing.
    caret = 7;
    ASSERT_TRUE(formatLine(after, &caret));
    EXPECT_EQ(after, "N70(AB");
    std::string done = "N70(RECOVER ";
    ASSERT_TRUE(formatLine(done));
    EXPECT_EQ(done, "N70(RECOVER");
    // A caret before the comment keeps nothing of it.
    std::string before = "N70 (A ";
    caret = 0;
    ASSERT_TRUE(formatLine(before, &caret));
    EXPECT_EQ(before, "N70(A");
}

TEST(FormatLine, RefusesALineThatWouldNotFitItsBuffer)
{
    // The limit applies to the laid-out line. These 32 characters would spread to 15 * 8 + 2 = 122
    // columns.
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += "X1"; // the 16th word would start at column 120
    std::string before = text;
    int caret = 3;
    EXPECT_FALSE(formatLine(text, &caret));
    // A refusal changes neither the text nor the caret, so the caller still has the line as it was
    // typed.
    EXPECT_EQ(text, before);
    EXPECT_EQ(caret, 3);

    // The limit itself is allowed and one more is not. The digits hold no word letter, so the
    // layout adds no blanks and the length alone decides.
    std::string fits(kMaxLineLength, '1');
    EXPECT_TRUE(formatLine(fits));
    EXPECT_EQ(fits.size(), kMaxLineLength);
    std::string tooLong(kMaxLineLength + 1, '1');
    EXPECT_FALSE(formatLine(tooLong));
}

// The quick check that spares laid-out lines a second layout must agree with the layout itself
// on every line: random lines of word letters, digits, blanks, a comment and lower case.
TEST(FormatLine, LaidOutLinesAreExactlyThoseTheLayoutLeavesAlone)
{
    // A fixed seed gives the same lines on every run.
    std::mt19937 random(7);
    const std::string alphabet = "NGXY10.-  (a)";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 40);
    int laidOut = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (int i = length(random); i > 0; --i)
            text += alphabet[pick(random)];
        // Half of the cases laid out first, so both answers come up often.
        if (n % 2 == 0)
            formatLine(text);
        std::string formatted = text;
        int caret = 0; // a caret takes the full layout, whatever the line
        // Without the caret the layout could take its shortcut through isLaidOut, and the check
        // would be compared with itself. A refused line counts as not laid out.
        const bool fits = formatLine(formatted, &caret);
        const bool unchanged = fits && formatted == text;
        ASSERT_EQ(isLaidOut(text), unchanged) << "'" << text << "'";
        laidOut += unchanged;
    }
    // Guards the test itself: if almost all lines were irregular, a check that answered no
    // throughout would nearly pass.
    EXPECT_GT(laidOut, 5000);
    EXPECT_TRUE(isLaidOut(""));
    EXPECT_TRUE(isLaidOut("N10     G01     X5(CUT HERE)"));
    EXPECT_FALSE(isLaidOut("N10 G01"));
    EXPECT_FALSE(isLaidOut(std::string(kMaxLineLength + 1, '1')));
}

// The check as a plain scan, one column at a time: what the quick check must answer.
bool isLaidOutByColumns(std::string_view text)
{
    // A lone blank passes this line because of the size test, but the loop below refuses it at
    // column 0.
    if (text.size() > kMaxLineLength || (text.size() > 1 && text.back() == ' '))
        return false;
    // A plain range comparison, independent of the locale. It also rejects bytes above 127,
    // whether char is signed or not.
    const auto isWordLetter = [](char c) { return c >= 'A' && c <= 'Z'; };
    // The columns matter up to the comment. Without one, find gives npos and the minimum is the
    // length of the text.
    const std::size_t end = std::min(text.find('('), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == ' ') {
            // The next multiple of eight at or after i: 3 gives 8, and 8 gives 8 itself. In that
            // second case a blank stands where a word should start, so the line is refused, as it
            // is when the gap leads to the comment, to the end or to anything but a word letter.
            const std::size_t column = (i + 7) / 8 * 8;
            if (column == i || column >= end || !isWordLetter(text[column]))
                return false;
            // The gap must consist of blanks alone. In "N1     \tG" the G is on column 8, but the
            // tab on 7 makes the line irregular.
            for (std::size_t blank = i + 1; blank < column; ++blank)
                if (text[blank] != ' ')
                    return false;
            // The letter at this column has been checked, and the loop's increment steps past it.
            i = column;
        } else if (isWordLetter(text[i]) && i % 8 != 0) {
            // A word letter off the grid, like the G at 3 in "N10G01". In "N1234567G" the G is at
            // 8 and needs no blank before it.
            return false;
        }
    }
    return true;
}

TEST(IsLaidOut, AgreesWithTheColumnScanOnLinesAtGroupEdges)
{
    // "N1      X" has nine characters, so with the digits the line is exactly as long as allowed.
    const std::string longest = "N1      X" + std::string(kMaxLineLength - 9, '1');
    // Words, blanks and comments that end just before, on or just after column 8. The odd
    // characters are near misses: tab, CR and 0x80 in place of a blank, 0xc1, which is 'A' with
    // the high bit set, and '@' and '[', the neighbours of 'A' and 'Z'.
    const std::string_view lines[] = {"",
                                      " ",
                                      "N",
                                      "1",
                                      "(",
                                      "( ",
                                      "N1(",
                                      "N1 (",
                                      "N1      (",
                                      "N1     G",
                                      "N1      G",
                                      "N1       G",
                                      "N1     \tG",
                                      "N1\t     G",
                                      "N1     \rG",
                                      "N1     \x80G",
                                      "\xc1",
                                      "N\xc1",
                                      "NNNNNNNN",
                                      "N1234567G",
                                      "N1234567G1234567",
                                      "N1234567 G",
                                      " N",
                                      "        N",
                                      "N       ",
                                      "N      ",
                                      "N      @",
                                      "N      [",
                                      "N      `",
                                      "N      a",
                                      "N      Z",
                                      "N1     (       X",
                                      "N1(X  Y",
                                      "N1      X1     (",
                                      "(       N"};
    for (std::string_view line : lines)
        EXPECT_EQ(isLaidOut(line), isLaidOutByColumns(line)) << "'" << line << "'";
    // The explicit length keeps the null byte from ending the text. It is neither a blank nor a
    // word letter, so it counts as part of the word X. These fixed answers would also show a
    // mistake that both checks share.
    EXPECT_TRUE(isLaidOut(std::string_view("X\0      Y", 9)));
    EXPECT_TRUE(isLaidOut(longest));
    EXPECT_FALSE(isLaidOut(longest + "1"));
    EXPECT_FALSE(isLaidOut("N1 (X"));
    EXPECT_FALSE(isLaidOut("N1     \tG"));
}

// Laid-out lines with a character or two changed anywhere, and every length up to past the
// longest line, from the characters either check treats on their own.
TEST(IsLaidOut, AgreesWithTheColumnScanOnChangedLines)
{
    std::mt19937 random(26);
    const std::string alphabet = "NGXYZAM019.-(  \t\r\x80\xff@[a";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Goes two past the limit, so that lines refused for their length come up too.
    std::uniform_int_distribution<std::size_t> length(0, kMaxLineLength + 2);
    std::uniform_int_distribution<int> changes(0, 2);
    int laidOut = 0;
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (std::size_t i = length(random); i > 0; --i)
            text += alphabet[pick(random)];
        // The result is not needed: a line that does not fit stays as drawn and serves as an
        // irregular case.
        formatLine(text);
        // No, one or two characters are replaced, so many lines are one step away from being laid
        // out. The test for empty text matters, as size() - 1 would wrap around to a huge index.
        for (int change = changes(random); change > 0 && !text.empty(); --change)
            text[std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(random)] =
                alphabet[pick(random)];
        const bool expected = isLaidOutByColumns(text);
        ASSERT_EQ(isLaidOut(text), expected) << "'" << text << "'";
        laidOut += expected;
    }
    // Both answers have to be common, between a fifth and four fifths of the 20000 lines, or
    // agreement would prove little.
    EXPECT_GT(laidOut, 4000);
    EXPECT_LT(laidOut, 16000);
}

} // namespace
} // namespace ruvize
