#include "cad/dxf_groups.h"

#include <charconv>
#include <cmath>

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

DxfGroupReader::DxfGroupReader(std::string_view text) : text_(text)
{
    // A byte order mark in front of the first code is not part of it.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF")
        position_ = 3;
}

bool DxfGroupReader::takeLine(std::string_view &line)
{
    if (position_ >= text_.size())
        return false;
    std::size_t end = text_.find('\n', position_);
    if (end == std::string_view::npos)
        end = text_.size();
    line = text_.substr(position_, end - position_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    position_ = end + 1;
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

DxfGroupReader::Status DxfGroupReader::next(DxfGroup &group)
{
    const int codeLine = line_;
    std::string_view codeText;
    if (!takeLine(codeText))
        return Status::End;
    if (!parseWhole(codeText, group.code)) {
        if (codeText.substr(0, 18) == "AutoCAD Binary DXF")
            return malformed(codeLine, "this is a binary DXF file; save the drawing as ASCII DXF");
        return malformed(codeLine, quoted(codeText) + " is not a group code");
    }
    const DxfValueType type = dxfValueType(group.code);
    if (type == DxfValueType::Unknown)
        return malformed(codeLine, "group code " + std::to_string(group.code) + " is unknown");
    if (!takeLine(group.text))
        return malformed(line_, "the file ends inside a group");
    const int valueLine = line_ - 1;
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
