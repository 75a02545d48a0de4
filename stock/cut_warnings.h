#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace ruvize {

// What the cut part shows that would break a tool or harm the machine.
enum class CutWarningKind {
    RapidCut,       // a rapid (G00) move through material
    SpindleStopped, // a feed move cutting while the spindle stands
    BelowStock,     // the tool below the stock's bottom: into the fixture or the table
    UndefinedTool,  // cutting with no tool, or one the tool table does not define
};

struct CutWarning {
    // 1-based program line; 0 when the move came from no line.
    std::size_t line = 0;
    CutWarningKind kind = CutWarningKind::RapidCut;
    // Cubic millimetres removed, or for BelowStock millimetres below the bottom.
    double amount = 0.0;
    // UndefinedTool: the tool in the spindle, 0 for none.
    int tool = 0;
    // Where on the stock it happened (program X, Y), to mark it on the picture.
    double x = 0.0, y = 0.0;
};

// The warnings of a run, one per line and kind: the many moves of one pocket block or of a
// line run again by a subprogram add up in one warning. The list stays bounded whatever the
// program's length; the warnings beyond it are counted.
class CutWarnings {
public:
    static constexpr std::size_t kMostListed = 1000;

    void add(const CutWarning &warning);
    // In the order they were found (removals are found a batch of moves later than depths).
    const std::vector<CutWarning> &list() const { return list_; }
    // By program line, as the operator reads them.
    std::vector<CutWarning> inProgramOrder() const;
    std::size_t notListed() const { return notListed_; }
    std::size_t count() const { return list_.size() + notListed_; }
    bool empty() const { return count() == 0; }

    // The message of a warning, in the program's units.
    static std::string text(const CutWarning &warning, bool inches);

private:
    std::vector<CutWarning> list_;
    std::map<std::pair<std::size_t, CutWarningKind>, std::size_t> index_;
    std::size_t notListed_ = 0;
};

} // namespace ruvize
