/*
 * Holds a program's tool definitions and moves them between memory and the text lines of a program
 * file. The writer puts the number of defined tools in the header line, then one line for each;
 * the reader gets a count from its caller and parses lines of that same layout into the array.
 */
#include "document/tool_table.h"

#include "platform/file_io.h"
#include "platform/message_box.h"

#include <cmath>

namespace ruvize {

// The names are indexed by enumerator value, so their order must follow ToolType; a value outside
// 0 to 6 gives an empty string instead of a read past the array.
const char *toolTypeName(ToolType type)
{
    static constexpr const char *names[kToolTypeCount] = {"End",    "Drill", "Bore",    "Ball nose",
                                                          "Radius", "Other", "Not Used"};
    int index = static_cast<int>(type);
    return index >= 0 && index < kToolTypeCount ? names[index] : "";
}

void ToolTable::reset()
{
    tools_.fill(ToolEntry{});
}

int ToolTable::definedCount() const
{
    int count = 0;
    for (const ToolEntry &tool : tools_)
        count += tool.type != ToolType::NotUsed;
    return count;
}

bool ToolTable::readToolLines(TextScanner &in, int count, MessageBoxes &messages)
{
    for (int line = 0; line < count; ++line) {
        int position = 0;
        int type = 0;
        double diameter = 0.0;
        double lengthOffset = 0.0;
        int converted = in.scan("(  Tool %d : Type %d  Diameter %lf  Length Offset %lf\n",
                                {&position, &type, &diameter, &lengthOffset});
        bool inTable = position >= 0 && position < kToolCount;
        // A type outside the list would index past the list of type names everywhere the
        // tool is shown, so such a line is refused like one that does not convert.
        // So is a size that is no number the mill can reach ("nan", "inf", 1e999).
        const bool finite = std::isfinite(diameter) && std::isfinite(lengthOffset);
        // All four values must convert even when the position is then ignored. Position 9 with
        // type 12 is skipped, while position 3 with type 12 ends the reading; lines stored before
        // that stay in the table.
        if (converted != 4 || (inTable && (type < 0 || type >= kToolTypeCount || !finite))) {
            messages.inform("Error in tool definitions of NC PROGRAM");
            return false;
        }
        if (inTable)
            tools_[position] = {static_cast<ToolType>(type), diameter, lengthOffset};
    }
    return true;
}

bool ToolTable::writeHeaderAndTools(FileSink &out, const HeaderLine &header) const
{
    std::string text = "(  Material ";
    appendInteger(text, header.material);
    text += "  Length ";
    appendFixed6(text, header.stockLength);
    text += "  Width ";
    appendFixed6(text, header.stockWidth);
    text += " Height ";
    appendFixed6(text, header.stockHeight);
    text += "  Origin ";
    appendFixed6(text, header.originX);
    text += ',';
    appendFixed6(text, header.originY);
    text += ',';
    appendFixed6(text, header.originZ);
    text += "  Num tools ";
    appendInteger(text, definedCount());
    text += '\n';
    if (!out.put(text))
        return false;
    for (int position = 0; position < kToolCount; ++position) {
        const ToolEntry &tool = tools_[position];
        // Must skip exactly what definedCount() leaves out, or the header's count would not match
        // the tool lines that follow.
        if (tool.type == ToolType::NotUsed)
            continue;
        text = "(  Tool ";
        // The zero-based position is written, as readToolLines() expects: tool 1 appears as 0.
        appendInteger(text, position);
        text += " : Type ";
        appendInteger(text, static_cast<int>(tool.type));
        text += "  Diameter ";
        appendFixed6(text, tool.diameter);
        text += "  Length Offset ";
        appendFixed6(text, tool.lengthOffset);
        text += '\n';
        if (!out.put(text))
            return false;
    }
    return true;
}

} // namespace ruvize
