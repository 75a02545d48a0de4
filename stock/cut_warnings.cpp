/*
 * Collects warnings about cuts, merging repeats so that a program line is listed once for each
 * kind of warning, and words them for the user. list_ holds the warnings in the order they first
 * came, and index_ maps line and kind to a position in it. The two must grow together, and list_
 * must never be reordered, or the positions would point at the wrong entries.
 */
#include "stock/cut_warnings.h"

#include <algorithm>
#include <cstdio>

namespace ruvize {
namespace {

constexpr double kInchesPerMillimetre = 1.0 / 25.4;

// The length factor is applied three times for a volume, so 16387.064 mm3 is 1.0000 in3. In
// metric, 250 gives "250.0 mm3" and 2500 gives "2.500 cm3".
std::string volumeText(double cubicMillimetres, bool inches)
{
    char buffer[64];
    if (inches)
        std::snprintf(buffer, sizeof buffer, "%.4f in3",
                      cubicMillimetres * kInchesPerMillimetre * kInchesPerMillimetre *
                          kInchesPerMillimetre);
    else if (cubicMillimetres < 1000.0)
        std::snprintf(buffer, sizeof buffer, "%.1f mm3", cubicMillimetres);
    else
        std::snprintf(buffer, sizeof buffer, "%.3f cm3", cubicMillimetres / 1000.0);
    return buffer;
}

std::string lengthText(double millimetres, bool inches)
{
    char buffer[64];
    if (inches)
        std::snprintf(buffer, sizeof buffer, "%.4f in", millimetres * kInchesPerMillimetre);
    else
        std::snprintf(buffer, sizeof buffer, "%.3f mm", millimetres);
    return buffer;
}

} // namespace

void CutWarnings::add(const CutWarning &warning)
{
    const auto key = std::make_pair(warning.line, warning.kind);
    const auto found = index_.find(key);
    if (found != index_.end()) {
        CutWarning &kept = list_[found->second];
        // A depth keeps its worst value while volumes add up: 2, 5 and 3 leave 5 for BelowStock
        // but 10 for RapidCut.
        if (warning.kind == CutWarningKind::BelowStock)
            kept.amount = std::max(kept.amount, warning.amount);
        else
            kept.amount += warning.amount;
        return;
    }
    // The limit is tested after the lookup, so a full list still merges repeats of what it holds.
    if (list_.size() >= kMostListed) {
        ++notListed_;
        return;
    }
    index_.emplace(key, list_.size());
    list_.push_back(warning);
}

std::vector<CutWarning> CutWarnings::inProgramOrder() const
{
    // A copy is sorted to keep index_ valid. The stable sort leaves warnings of one line in the
    // order they were first added.
    std::vector<CutWarning> sorted = list_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CutWarning &a, const CutWarning &b) { return a.line < b.line; });
    return sorted;
}

std::string CutWarnings::text(const CutWarning &warning, bool inches)
{
    switch (warning.kind) {
    case CutWarningKind::RapidCut:
        return "rapid move (G00) cuts " + volumeText(warning.amount, inches) +
               " of material: use G01 in material";
    case CutWarningKind::SpindleStopped:
        return "feed move cuts " + volumeText(warning.amount, inches) +
               " of material with the spindle stopped";
    case CutWarningKind::BelowStock:
        return "the tool goes " + lengthText(warning.amount, inches) +
               " below the bottom of the stock (into the fixture or the table)";
    case CutWarningKind::UndefinedTool:
        // Tool 0 stands for an empty spindle and gets its own wording.
        if (warning.tool == 0)
            return "cut with no tool in the spindle (no M06 before it)";
        return "cut with tool " + std::to_string(warning.tool) +
               ", which the tool table does not define";
    }
    return {};
}

} // namespace ruvize
