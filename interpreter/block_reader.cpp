#include "interpreter/block_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace ruvize {
namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

bool BlockReader::load(std::string_view line)
{
    std::size_t length = 0;
    position_ = 0;
    endsAtComment_ = false;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        // A comment ends the block: whole-line comments leave only the parenthesis (an empty
        // block), and words written before one (as the comment wizard writes "N10 (TEXT)")
        // are the block.
        if (c == '(') {
            if (length == 0)
                text_[length++] = c;
            else
                endsAtComment_ = true;
            break;
        }
        if (length == kCapacity) {
            length_ = 0;
            text_[0] = 0;
            return false;
        }
        text_[length++] = c;
    }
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
    int significant = 0;
    int fractionDigits = 0;
    bool overflowed = false;
    std::size_t digits = 0;
    while (i < length && isDigit(text[i])) {
        if (significant < 19) {
            mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
            if (mantissa != 0)
                ++significant;
        } else {
            overflowed = true;
        }
        ++i;
        ++digits;
    }
    if (i < length && text[i] == '.') {
        ++i;
        while (i < length && isDigit(text[i])) {
            if (significant < 19) {
                mantissa = mantissa * 10 + static_cast<unsigned>(text[i] - '0');
                if (mantissa != 0)
                    ++significant;
                ++fractionDigits;
            } else {
                overflowed = true;
            }
            ++i;
            ++digits;
        }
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
    if (!hasExponent && !overflowed && mantissa < (std::uint64_t{1} << 53) &&
        fractionDigits <= 22) {
        double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
        value = negative ? -magnitude : magnitude;
        return i;
    }
    const char *begin = text[0] == '+' ? text + 1 : text;
    double parsed = 0.0;
    auto [end, error] = std::from_chars(begin, text + i, parsed, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Too large gives infinity, too small zero, as the classic conversion does.
        bool huge = false;
        for (const char *p = begin; p < text + i; ++p) {
            if (*p == 'e' || *p == 'E') {
                huge = p[1] != '-';
                break;
            }
        }
        if (!hasExponent)
            huge = true;
        parsed = huge ? std::numeric_limits<double>::infinity() : 0.0;
        if (negative)
            parsed = -parsed;
    }
    (void)end;
    value = parsed;
    return i;
}

bool BlockReader::readWord(Word &word)
{
    if (position_ >= length_)
        return false;
    char letter = text_[position_];
    if (letter < 'A' || letter > 'Z')
        return false;
    double value = 0.0;
    std::size_t used = parseNumber(text_ + position_ + 1, length_ - position_ - 1, value);
    if (used == 0)
        return false;
    word.letter = letter;
    word.value = value;
    position_ = static_cast<std::uint16_t>(position_ + 1 + used);
    return true;
}

} // namespace ruvize
