/*
 * Lets a run read lines and tools straight from the program document. The document is held by
 * reference, so it must outlive the adapter.
 */
#include "interpreter/document_program.h"

#include "document/nc_program.h"
#include "document/tool_table.h"

namespace ruvize {

ToolData toolDataOf(const ToolEntry &entry)
{
    ToolData data;
    data.type = static_cast<int>(entry.type);
    data.used = entry.type != ToolType::NotUsed;
    data.diameter = entry.diameter;
    data.lengthOffset = entry.lengthOffset;
    return data;
}

ToolData toolDataOf(const ToolTable &table, int number)
{
    // Tool numbers count from 1 and table slots from 0, so tool 8 reads slot 7, while 0 gives a
    // default ToolData.
    if (number < 1 || number > ToolTable::kToolCount)
        return {};
    return toolDataOf(table[number - 1]);
}

std::size_t DocumentProgram::lineCount() const
{
    return static_cast<std::size_t>(program_.lineCount());
}

std::string_view DocumentProgram::line(std::size_t index) const
{
    return program_.line(static_cast<int>(index));
}

ToolData DocumentProgram::tool(int number) const
{
    return toolDataOf(program_.toolTable(), number);
}

} // namespace ruvize
