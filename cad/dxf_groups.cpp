#include "cad/dxf_groups.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ruvize {

namespace {

struct CodeRange {
    int first;
    int last;
    DxfValueType type;
};
// Handles, object ids and binary chunks are hexadecimal text; nothing here uses them, so they
// are read as strings.
constexpr CodeRange kCodeRanges[] = {
    {0, 9, DxfValueType::String},        {10, 59, DxfValueType::Real},
    {60, 79, DxfValueType::Integer},     {90, 99, DxfValueType::Integer},
    {100, 102, DxfValueType::String},    {105, 105, DxfValueType::String},
    {110, 149, DxfValueType::Real},      {160, 179, DxfValueType::Integer},
    {210, 239, DxfValueType::Real},      {270, 299, DxfValueType::Integer},
    {300, 369, DxfValueType::String},    {370, 389, DxfValueType::Integer},
    {390, 399, DxfValueType::String},    {400, 409, DxfValueType::Integer},
    {410, 419, DxfValueType::String},    {420, 429, DxfValueType::Integer},
    {430, 439, DxfValueType::String},    {440, 459, DxfValueType::Integer},
    {460, 469, DxfValueType::Real},      {470, 481, DxfValueType::String},
    {999, 1009, DxfValueType::String},   {1010, 1059, DxfValueType::Real},
    {1060, 1079, DxfValueType::Integer},
};
constexpr int kHighestCode = 1079;

// The ranges spread out by code, so that every group of a drawing finds its type at once.
struct CodeTypes {
    DxfValueType types[kHighestCode + 1];
    constexpr CodeTypes() : types()
    {
        for (DxfValueType &type : types)
            type = DxfValueType::Unknown;
        for (const CodeRange &range : kCodeRanges)
            for (int code = range.first; code <= range.last; ++code)
                types[code] = range.type;
    }
};
constexpr CodeTypes kCodeTypes;

} // namespace

DxfValueType dxfValueType(int code)
{
    return code >= 0 && code <= kHighestCode ? kCodeTypes.types[code] : DxfValueType::Unknown;
}

namespace {

std::string_view skipLeadingBlanks(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t'))
        ++start;
    return text.substr(start);
}

// Leading blanks and a plus sign are allowed; the number must use the rest of the text.
template <typename Number> bool parseWhole(std::string_view text, Number &value)
{
    text = skipLeadingBlanks(text);
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    const char *end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// The common form of a number line, read in one pass: blanks, an optional minus sign, digits
// and (for a real) a decimal point with digits, then the line break. Any other form (a plus
// sign, an exponent, more digits than fit, the last line of the text) is left to the general
// reading, so the two always agree.
struct PlainNumber {
    std::uint64_t digits = 0;
    int count = 0;    // digits read, leading zeros included
    int fraction = 0; // digits after the decimal point
    bool negative = false;
    const char *lineEnd = nullptr; // where the line's text ends: its carriage return or line feed
    const char *next = nullptr;    // where the next line begins
};
constexpr int kMostPlainDigits = 15; // below 2^53, and 10^15 is exact: the quotient is rounded once

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool readPlainNumber(const char *p, const char *end, bool realValued, PlainNumber &number)
{
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p < end && *p == '-') {
        number.negative = true;
        ++p;
    }
    const char *const first = p;
    while (p < end && isDigit(*p) && p - first < kMostPlainDigits)
        number.digits = number.digits * 10 + static_cast<unsigned>(*p++ - '0');
    const int whole = static_cast<int>(p - first);
    if (whole == 0)
        return false;
    if (realValued && p < end && *p == '.') {
        const char *const point = ++p;
        while (p < end && isDigit(*p) && whole + (p - point) < kMostPlainDigits)
            number.digits = number.digits * 10 + static_cast<unsigned>(*p++ - '0');
        number.fraction = static_cast<int>(p - point);
        if (number.fraction == 0)
            return false;
    }
    number.count = whole + number.fraction;
    number.lineEnd = p;
    if (p < end && *p == '\r')
        ++p;
    if (p >= end || *p != '\n')
        return false;
    number.next = p + 1;
    return true;
}

double plainReal(const PlainNumber &number)
{
    static constexpr double kPowersOfTen[kMostPlainDigits + 1] = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    assert(number.count <= kMostPlainDigits && number.fraction <= kMostPlainDigits);
    // Both operands are exact, so the one rounding of the division gives the nearest double,
    // as the general conversion does.
    const double magnitude = static_cast<double>(number.digits) / kPowersOfTen[number.fraction];
    return number.negative ? -magnitude : magnitude;
}

// The text of a line as a message shows it: short, and only printable characters.
std::string quoted(std::string_view text)
{
    constexpr std::size_t kShown = 24;
    std::string shown = "'";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    if (text.size() > kShown)
        shown += "...";
    return shown + "'";
}

} // namespace

std::optional<int> dxfGroupCode(std::string_view line)
{
    int code = 0;
    if (!parseWhole(line, code) || dxfValueType(code) == DxfValueType::Unknown)
        return std::nullopt;
    return code;
}

DxfGroupReader::DxfGroupReader(std::string_view text) : text_(text)
{
    // A byte order mark in front of the first code is not part of it.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        position_ = 3;
}

DxfGroupReader::DxfGroupReader(std::string_view text, std::size_t start)
    : text_(text), position_(start)
{
    assert(start <= text.size());
}

bool DxfGroupReader::takeLine(std::string_view &line)
{
    if (position_ >= text_.size())
        return false;
    const char *const start = text_.data() + position_;
    const std::size_t left = text_.size() - position_;
    const void *const lineFeed = std::memchr(start, '\n', left);
    const std::size_t length =
        lineFeed ? static_cast<std::size_t>(static_cast<const char *>(lineFeed) - start) : left;
    line = std::string_view(start, length);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ += length + 1;
    ++line_;
    return true;
}

DxfGroupReader::Status DxfGroupReader::malformed(int line, std::string reason)
{
    errorLine_ = line;
    error_ = std::move(reason);
    position_ = text_.size();
    return Status::Malformed;
}

namespace {

// Reads a plain number line at position, moving past it; false, moving nothing, for any other
// line.
bool takePlainNumber(std::string_view text, std::size_t &position, bool realValued,
                     PlainNumber &number, std::string_view &line)
{
    const char *const start = text.data() + position;
    if (!readPlainNumber(start, text.data() + text.size(), realValued, number))
        return false;
    line = std::string_view(start, static_cast<std::size_t>(number.lineEnd - start));
    position = static_cast<std::size_t>(number.next - text.data());
    return true;
}

// The plain number as a whole number of the given type; false when it does not fit (the
// general reading then says so).
template <typename Whole> bool plainWhole(const PlainNumber &number, Whole &value)
{
    if (number.digits > static_cast<std::uint64_t>(std::numeric_limits<Whole>::max()))
        return false;
    const auto magnitude = static_cast<Whole>(number.digits);
    value = number.negative ? -magnitude : magnitude;
    return true;
}

} // namespace

DxfGroupReader::Status DxfGroupReader::next(DxfGroup &group)
{
    const int codeLine = line_;
    if (position_ >= text_.size())
        return Status::End;
    const std::size_t codeStart = position_;
    std::string_view codeText;
    PlainNumber plainCode;
    if (takePlainNumber(text_, position_, false, plainCode, codeText) &&
        plainWhole(plainCode, group.code)) {
        ++line_;
    } else {
        position_ = codeStart;
        takeLine(codeText);
        if (!parseWhole(codeText, group.code)) {
            if (codeText.substr(0, 18) == "AutoCAD Binary DXF")
                return malformed(codeLine,
                                 "this is a binary DXF file; save the drawing as ASCII DXF");
            return malformed(codeLine, quoted(codeText) + " is not a group code");
        }
    }
    const DxfValueType type = dxfValueType(group.code);
    if (type == DxfValueType::Unknown)
        return malformed(codeLine, "group code " + std::to_string(group.code) + " is unknown");
    const int valueLine = line_;
    if (type != DxfValueType::String) {
        const std::size_t valueStart = position_;
        PlainNumber plain;
        if (takePlainNumber(text_, position_, type == DxfValueType::Real, plain, group.text)) {
            if (type == DxfValueType::Real) {
                group.real = plainReal(plain);
                ++line_;
                return Status::Group;
            }
            if (plainWhole(plain, group.integer)) {
                ++line_;
                return Status::Group;
            }
        }
        position_ = valueStart;
    }
    if (!takeLine(group.text))
        return malformed(line_, "the file ends inside a group");
    if (type == DxfValueType::Real &&
        (!parseWhole(group.text, group.real) || !std::isfinite(group.real)))
        return malformed(valueLine, "the value " + quoted(group.text) + " of group " +
                                        std::to_string(group.code) + " is not a number");
    if (type == DxfValueType::Integer && !parseWhole(group.text, group.integer))
        return malformed(valueLine, "the value " + quoted(group.text) + " of group " +
                                        std::to_string(group.code) + " is not a whole number");
    return Status::Group;
}

} // namespace ruvize
