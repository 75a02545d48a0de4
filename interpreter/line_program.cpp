/*
 * Tools 1 to 8 sit at indexes 0 to 7; other numbers read as empty data and are ignored when set.
 */
#include "interpreter/line_program.h"

namespace ruvize {

ToolData LineProgram::tool(int number) const
{
    if (number < 1 || number > 8)
        return {};
    return tools_[static_cast<std::size_t>(number - 1)];
}

void LineProgram::setTool(int number, const ToolData &tool)
{
    if (number >= 1 && number <= 8)
        tools_[static_cast<std::size_t>(number - 1)] = tool;
}

} // namespace ruvize
