#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruvize {

// What the value of a group code is, by the ranges of the DXF reference.
enum class DxfValueType { String, Real, Integer, Unknown };
DxfValueType dxfValueType(int code);

// The group code a line holds, as the reader below reads it; none when the line holds no
// known code.
std::optional<int> dxfGroupCode(std::string_view line);

// One group: a code line and its value line.
struct DxfGroup {
    int code = 0;
    std::string_view text; // the value line without its line break
    double real = 0.0;     // the value of a real-valued code, always finite
    long long integer = 0; // the value of an integer-valued code
};

// Splits DXF text into groups, checking each value against the type its code carries. Lines
// end in a line feed, optionally preceded by a carriage return.
class DxfGroupReader {
public:
    explicit DxfGroupReader(std::string_view text);
    // Reads from a line start within the text, counting that line as line 1.
    DxfGroupReader(std::string_view text, std::size_t start);

    enum class Status { Group, End, Malformed };
    // End: the text ended where a group would begin. Malformed: errorLine and error say where
    // and why.
    Status next(DxfGroup &group);

    int errorLine() const { return errorLine_; }
    const std::string &error() const { return error_; }
    // The 1-based line at which the next group begins.
    int nextLine() const { return line_; }
    // The offset in the text at which the next group begins.
    std::size_t position() const { return position_; }

private:
    bool takeLine(std::string_view &line);
    Status malformed(int line, std::string reason);

    std::string_view text_;
    std::size_t position_ = 0;
    int line_ = 1;
    int errorLine_ = 0;
    std::string error_;
};

} // namespace ruvize
