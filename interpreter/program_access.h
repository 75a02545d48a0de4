#pragma once

#include <cstddef>
#include <string_view>

namespace ruvize {

// A tool of the program's tool table as the interpreter uses it (millimetres).
struct ToolData {
    int type = 0;
    bool used = false; // false: the type is "Not Used"
    double diameter = 0.0;
    double lengthOffset = 0.0;
};

// The program that a run executes: its G-code lines and its tool table (tools 1 to 8). The
// document implements it; tests and the command-line verbs may use a plain list of lines.
class ProgramAccess {
public:
    virtual ~ProgramAccess() = default;
    virtual std::size_t lineCount() const = 0;
    // Valid until the program changes (which a run never does).
    virtual std::string_view line(std::size_t index) const = 0;
    virtual ToolData tool(int number) const = 0;
};

} // namespace ruvize
