#include "document/line_layout.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>

namespace ruvize {
namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr std::size_t kWordColumn = 8;

bool isWordLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Eight characters in one 64-bit word, the first in the lowest byte. The byte tests below give
// the high bit of each byte that passes and are exact: no carry or borrow crosses into the next
// byte.
static_assert(std::endian::native == std::endian::little, "groups load their first byte lowest");
static_assert(kWordColumn == sizeof(std::uint64_t), "a group is one word column");
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x80 * kEachByte;
constexpr std::uint64_t kLowBits = 0x7F * kEachByte;
constexpr std::uint64_t kFirstByte = 0x80;

// The bytes that are zero.
std::uint64_t zeroBytes(std::uint64_t group)
{
    // (b & 0x7F) + 0x7F reaches the high bit for any b but 0 and 0x80; b's own high bit
    // covers 0x80.
    return ~(((group & kLowBits) + kLowBits) | group) & kHighBits;
}

std::uint64_t bytesEqual(std::uint64_t group, char c)
{
    return zeroBytes(group ^ (kEachByte * static_cast<unsigned char>(c)));
}

// Bytes from first to last, both below 0x80; bytes of 0x80 and above never match.
std::uint64_t bytesInRange(std::uint64_t group, char first, char last)
{
    assert(first > 0 && first <= last);
    const std::uint64_t low = group & kLowBits;
    const std::uint64_t fromFirst = (low + kEachByte * static_cast<unsigned>(0x80 - first));
    const std::uint64_t pastLast = (low + kEachByte * static_cast<unsigned>(0x7F - last));
    return fromFirst & ~pastLast & ~group & kHighBits;
}

// The faults in eight columns that start on a word column (none when the columns keep the
// layout). Before a comment, a word letter stands only on a multiple of 8, a blank never does,
// and a blank is followed by another blank or, when the next column is a multiple of 8, by a
// word letter: the blanks are exactly the padding in front of a word. Seen from a column, the
// last rule asks of a column after a blank a letter when it is the group's first and a blank
// otherwise. blanks carries the blanks of the group before in and this group's out.
std::uint64_t layoutFaults(std::uint64_t group, std::uint64_t &blanks)
{
    const std::uint64_t blankBeforeGroup = blanks >> 56; // the last byte's bit on the first
    blanks = bytesEqual(group, ' ');
    const std::uint64_t letters = bytesInRange(group, 'A', 'Z');
    const std::uint64_t afterBlank = (blanks << 8) | blankBeforeGroup;
    const std::uint64_t wantedAfterBlank = (letters & kFirstByte) | (blanks & ~kFirstByte);
    return (letters & ~kFirstByte) | (blanks & kFirstByte) | (afterBlank & ~wantedAfterBlank);
}

} // namespace

bool isLaidOut(std::string_view text)
{
    if (text.size() > kMaxLineLength || (text.size() > 1 && text.back() == ' '))
        return false;
    // Every line of every file read is checked, so the part before the comment is checked
    // eight columns at a time, without a branch on what they hold. The last group holds the
    // columns left over and zeros after them (only zeros when none are left): a zero byte is
    // neither blank nor letter, just what the layout asks of the column past the end.
    const std::string_view words = text.substr(0, text.find('('));
    std::uint64_t blanks = 0;
    std::uint64_t faults = 0;
    std::size_t start = 0;
    for (; start + kWordColumn <= words.size(); start += kWordColumn) {
        std::uint64_t group;
        std::memcpy(&group, words.data() + start, kWordColumn);
        faults |= layoutFaults(group, blanks);
    }
    std::uint64_t last = 0;
    if (start < words.size())
        std::memcpy(&last, words.data() + start, words.size() - start);
    faults |= layoutFaults(last, blanks);
    return faults == 0;
}

bool formatLine(std::string &text, int *caretColumn)
{
    // Lines read from a program file are laid out already; checking is cheaper than laying
    // them out again.
    if (!caretColumn && isLaidOut(text))
        return true;

    // The character the caret stands on (spaces skipped), followed through the rewrite.
    std::size_t marked = kNone;
    if (caretColumn && *caretColumn >= 0) {
        for (std::size_t i = static_cast<std::size_t>(*caretColumn); i < text.size(); ++i) {
            if (text[i] != ' ') {
                marked = i;
                break;
            }
        }
    }

    // One pass: blanks before a comment go, every word letter before it starts on the next
    // multiple of the word column, the comment is kept as written. Each character gains at
    // most the padding of one word column, which bounds the laid-out length.
    std::string laidOut(text.size() * kWordColumn, ' ');
    std::size_t size = 0;
    const std::size_t comment = text.find('(');
    std::size_t newCaret = kNone;
    std::size_t laidOutComment = kNone;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i < comment) {
            if (c == ' ')
                continue;
            if (isWordLetter(c)) {
                const std::size_t padded = (size + kWordColumn - 1) / kWordColumn * kWordColumn;
                if (padded > kMaxLineLength)
                    return false;
                size = padded; // the buffer is blank already
            }
        }
        if (i == marked)
            newCaret = size;
        if (i == comment)
            laidOutComment = size;
        laidOut[size++] = c;
    }
    // A caret inside the comment stands after the blanks being typed there: they are the
    // comment's own and stay, even at the end of the line.
    std::size_t keep = 1;
    if (caretColumn && laidOutComment != kNone && *caretColumn > static_cast<int>(comment))
        keep = laidOutComment + std::min<std::size_t>(*caretColumn, text.size()) - comment;
    while (size > keep && laidOut[size - 1] == ' ')
        --size;
    laidOut.resize(size);
    if (newCaret != kNone && newCaret >= size)
        newCaret = kNone;
    if (size > kMaxLineLength)
        return false;

    text = std::move(laidOut);
    if (caretColumn)
        *caretColumn = static_cast<int>(newCaret == kNone ? text.size() : newCaret);
    return true;
}

} // namespace ruvize
