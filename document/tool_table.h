#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ruvize {

class FileSink;
class MessageBoxes;
class TextScanner;

enum class ToolType : std::int16_t {
    End = 0,
    Drill = 1,
    Bore = 2,
    BallNose = 3,
    Radius = 4,
    Other = 5,
    NotUsed = 6,
};

inline constexpr int kToolTypeCount = 7;
// The names shown for the tool types, in list order.
const char *toolTypeName(ToolType type);

struct ToolEntry {
    ToolType type = ToolType::NotUsed;
    double diameter = 0.0;     // millimetres
    double lengthOffset = 0.0; // millimetres, the tool's Z offset
};

// What the program file's header line carries besides the tool count.
struct HeaderLine {
    int material = 0;
    double stockLength = 0.0;
    double stockWidth = 0.0;
    double stockHeight = 0.0;
    double originX = 0.0;
    double originY = 0.0;
    double originZ = 0.0;
};

// The eight tools a program may call with its T word (array position = tool number - 1).
class ToolTable {
public:
    static constexpr int kToolCount = 8;

    ToolTable() { reset(); }
    void reset();

    ToolEntry &operator[](int index) { return tools_.at(index); }
    const ToolEntry &operator[](int index) const { return tools_.at(index); }
    // Number of tools whose type is not "Not Used".
    int definedCount() const;

    // Reads count tool lines; a line whose position lies outside 0 to 7 is read and ignored,
    // tools the lines do not name keep their definitions. A line that does not give its four
    // values (or names a type outside the list) stops the reading with the message
    // "Error in tool definitions of NC PROGRAM".
    [[nodiscard]] bool readToolLines(TextScanner &in, int count, MessageBoxes &messages);
    // Writes the header line, whose tool count is definedCount(), then one line per defined
    // tool in ascending position. False as soon as a write fails.
    [[nodiscard]] bool writeHeaderAndTools(FileSink &out, const HeaderLine &header) const;

private:
    std::array<ToolEntry, kToolCount> tools_;
};

} // namespace ruvize
