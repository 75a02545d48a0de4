#include "interpreter/block_reader.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

namespace ruvize {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Characters a block keeps: all but the blanks (a tab or line end counts as one).
constexpr std::array<std::uint8_t, 256> makeKeptCharacters()
{
    std::array<std::uint8_t, 256> kept{};
    kept.fill(1);
    for (unsigned char c : {' ', '\t', '\r', '\n'})
        kept[c] = 0;
    return kept;
}

constexpr std::array<std::uint8_t, 256> kIsKept = makeKeptCharacters();

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Long numbers and exponents: the full conversion. Returns 0 (characters given back).
std::size_t parseSlowly(const char *text, std::size_t length, bool negative, bool hasExponent,
                        double &value)
{
    const char *begin = text[0] == '+' ? text + 1 : text;
    double parsed = 0.0;
    auto result = std::from_chars(begin, text + length, parsed, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero, as the classic conversion does.
        bool huge = !hasExponent;
        for (const char *p = begin; p < text + length; ++p) {
            if (*p == 'e' || *p == 'E') {
                huge = p[1] != '-';
                break;
            }
        }
        parsed = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            parsed = -parsed;
    }
    value = parsed;
    return 0;
}

} // namespace

bool BlockReader::load(std::string_view line)
{
    position_ = 0;
    endsAtComment_ = false;
    numberOutOfRange_ = false;
    // A comment ends the block: whole-line comments leave only the parenthesis (an empty
    // block), and words written before one (as the comment wizard writes "N10 (TEXT)") are
    // the block.
    const std::size_t comment = std::min(line.find('('), line.size());
    const std::string_view words = line.substr(0, comment);
    std::size_t length = 0;
    if (words.size() <= kCapacity) {
        // The words fit whatever their blanks, so no character needs a check of its own. Every
        // character is stored and only a non-blank one is kept: blanks and words alternate in
        // laid-out lines, and a branch on each character would be mispredicted at every change.
        for (char c : words) {
            text_[length] = c;
            length += kIsKept[static_cast<unsigned char>(c)];
        }
    } else {
        for (char c : words) {
            if (!kIsKept[static_cast<unsigned char>(c)])
                continue;
            if (length == kCapacity) {
                length_ = 0;
                text_[0] = 0;
                return false;
            }
            text_[length++] = c;
        }
    }
    if (comment < line.size()) {
        if (length == 0)
            text_[length++] = '(';
        else
            endsAtComment_ = true;
    }
    assert(length <= kCapacity);
    text_[length] = 0;
    length_ = length;
    return true;
}

std::size_t BlockReader::parseNumber(const char *text, std::size_t length, double &value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Most numbers in programs are short decimals: collect the digits as an integer so the
    // common case needs one exact division (correctly rounded, as the full conversion is).
    std::uint64_t mantissa = 0;
    const std::size_t integerStart = i;
    while (i < length && isDigit(text[i]))
        mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
    std::size_t digits = i - integerStart;
    std::size_t fractionDigits = 0;
    if (i < length && text[i] == '.') {
        const std::size_t fractionStart = ++i;
        while (i < length && isDigit(text[i]))
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i++] - '0');
        fractionDigits = i - fractionStart;
        digits += fractionDigits;
    }
    if (digits == 0)
        return 0;
    bool hasExponent = false;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < length && isDigit(text[j])) {
            while (j < length && isDigit(text[j]))
                ++j;
            i = j;
            hasExponent = true;
        }
    }
    // Up to 15 digits the integer is exact (and below 2^53), and so is the power of ten.
    if (!hasExponent && digits <= 15) {
        const double whole = static_cast<double>(mantissa);
        const double magnitude =
            fractionDigits == 0 ? whole : whole / kExactPowersOfTen[fractionDigits];
        value = negative ? -magnitude : magnitude;
        return i;
    }
    return i - parseSlowly(text, i, negative, hasExponent, value);
}

} // namespace ruvize
