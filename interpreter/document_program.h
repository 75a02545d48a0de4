#pragma once

#include "interpreter/program_access.h"

namespace ruvize {

class NcProgram;
class ToolTable;
struct ToolEntry;

ToolData toolDataOf(const ToolEntry &entry);
// Tool 1 to 8 of a tool table; an empty entry for any other number.
ToolData toolDataOf(const ToolTable &table, int number);

// The program document as a run sees it.
class DocumentProgram final : public ProgramAccess {
public:
    explicit DocumentProgram(const NcProgram &program) : program_(program) {}
    std::size_t lineCount() const override;
    std::string_view line(std::size_t index) const override;
    ToolData tool(int number) const override;

private:
    const NcProgram &program_;
};

} // namespace ruvize
