#pragma once

#include "document/tool_table.h"
#include "interpreter/program_access.h"

#include <string>
#include <utility>
#include <vector>

namespace ruvize {

// A file of plain G-code lines, held as one text with the line starts (a large program loads
// in one read), with the tool table of a new program. Carriage returns before line feeds are
// not part of the lines.
class TextProgram final : public ProgramAccess {
public:
    // False when the file cannot be read.
    [[nodiscard]] bool read(const std::string &path);
    void setText(std::string text);

    std::size_t lineCount() const override { return lines_.size(); }
    std::string_view line(std::size_t index) const override
    {
        return std::string_view(text_).substr(lines_[index].first, lines_[index].second);
    }
    ToolData tool(int number) const override;

private:
    void splitLines();

    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> lines_;
    ToolTable tools_;
};

} // namespace ruvize
