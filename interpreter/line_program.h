#pragma once

#include "interpreter/program_access.h"

#include <array>
#include <string>
#include <vector>

namespace ruvize {

// A program given as plain lines with its own tool table (all tools "Not Used" at first).
class LineProgram final : public ProgramAccess {
public:
    LineProgram() = default;
    explicit LineProgram(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::size_t lineCount() const override { return lines_.size(); }
    std::string_view line(std::size_t index) const override { return lines_[index]; }
    ToolData tool(int number) const override;

    std::vector<std::string> &lines() { return lines_; }
    void setTool(int number, const ToolData &tool);

private:
    std::vector<std::string> lines_;
    std::array<ToolData, 8> tools_{};
};

} // namespace ruvize
