/*
 * Writes the lines for canned pocket and drilling cycles. The three pocket builders differ only in
 * their start point and in the geometry words of the cycle; pocketLines adds the rapid and the
 * compensation around it, and pocketTail the shared depth and feed words. Drilling looks its cycle
 * up in a table by list index, writes one full line for the first hole and short position lines
 * after it.
 */
#include "wizards/pocket_drill.h"

#include <array>
#include <cmath>
#include <cstdlib>

namespace ruvize {

namespace {

// The position in this table is the codeIndex stored in DrillSettings, so reordering rows changes
// which cycle an index selects. A third word of 0 marks a cycle without one, and its label is then
// null.
constexpr std::array<DrillCode, kDrillCodeCount> kDrillCodes = {{
    {73, "Drill G73", 'Q', "Depth per feed cycle"},
    {81, "Drill G81", 0, nullptr},
    {82, "Drill G82", 'P', "Dwell period"},
    {83, "Drill G83", 'Q', "Depth per feed cycle"},
    {76, "Drill G76", 'Q', "Relief"},
    {85, "Drill G85", 0, nullptr},
    {86, "Drill G86", 0, nullptr},
    {89, "Drill G89", 'P', "Dwell period"},
    {84, "Drill G84", 0, nullptr},
}};

std::string xy(const Point3 &p, const WizardUnits &units)
{
    return "X" + units.length(p.x) + "Y" + units.length(p.y);
}

// The words every pocket cycle ends with: final depth, depth per pass, initial depth, the
// plunge and the cutting feed.
std::string pocketTail(const PocketSettings &s, const WizardUnits &units)
{
    // The plunge feed is kept in millimetres and has to be scaled like the lengths, whereas the
    // feed is already in program units and is only formatted.
    return "D" + units.length(s.depthPerPass) + "K" + units.length(s.initialDepth) + "P" +
           units.length(s.plungeFeed) + "F" + units.number(s.feed);
}

std::vector<std::string> pocketLines(const PocketSettings &s, const Point3 &start,
                                     std::string cycle, const WizardUnits &units)
{
    // The cycle line does not repeat the start point, so this rapid must come directly before the
    // cycle, with at most the compensation line between.
    std::vector<std::string> lines{"G00" + xy(start, units) + "Z" + units.length(s.retractHeight)};
    const bool compensated = s.compensation == 1 || s.compensation == 2;
    if (compensated)
        lines.push_back("G" + std::to_string(40 + s.compensation));
    lines.push_back(std::move(cycle));
    if (compensated)
        lines.push_back("G40");
    return lines;
}

} // namespace

std::vector<std::string> rectangularPocketLines(const PocketSettings &s, const Point3 &a,
                                                const Point3 &b, const WizardUnits &units)
{
    // The rapid goes to corner a, so the cycle line needs only the opposite corner b.
    return pocketLines(
        s, a, "G54" + xy(b, units) + "Z" + units.length(s.finalDepth) + pocketTail(s, units),
        units);
}

std::vector<std::string> circularPocketLines(const PocketSettings &s, const Point3 &origin,
                                             const Point3 &circumference, const WizardUnits &units)
{
    // The tool starts on the circumference and the cycle names the centre; the radius is thus
    // given only by the distance between the two points.
    return pocketLines(
        s, circumference,
        "G55" + xy(origin, units) + "Z" + units.length(s.finalDepth) + pocketTail(s, units), units);
}

std::vector<std::string> triangularPocketLines(const PocketSettings &s, const Point3 &a,
                                               const Point3 &b, const Point3 &c,
                                               const WizardUnits &units)
{
    return pocketLines(s, a,
                       "G56" + xy(b, units) + "Z" + units.length(s.finalDepth) + "I" +
                           units.length(c.x - a.x) + "J" + units.length(c.y - a.y) +
                           pocketTail(s, units),
                       units);
}

bool circularPocketCuttable(const Point3 &origin, const Point3 &circumference,
                            const WizardUnits &units)
{
    // Compared as written: two points apart in the model may round to the same words.
    const double dx =
        units.readBack(origin.x * units.factor) - units.readBack(circumference.x * units.factor);
    const double dy =
        units.readBack(origin.y * units.factor) - units.readBack(circumference.y * units.factor);
    // In a millimetre program 10.001 and 10.004 are both written 10.00, leaving no radius. Written
    // values that differ are at least 0.01 mm or 0.001 inch apart, so the 0.001 limit only absorbs
    // floating-point noise.
    return std::hypot(dx, dy) > 0.001;
}

const DrillCode &drillCode(int index)
{
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and is caught as well.
    return kDrillCodes.at(static_cast<std::size_t>(index));
}

bool drillCodePecks(int index)
{
    const int code = drillCode(index).code;
    return code == 73 || code == 83;
}

std::string drillCycleLine(const DrillSettings &s, const Point3 &hole, const WizardUnits &units)
{
    const DrillCode &code = drillCode(s.codeIndex);
    std::string line = "G" + std::to_string(code.code) + xy(hole, units) + "Z" +
                       units.length(s.depth) + "R" + units.length(s.retractHeight);
    // With the default settings in millimetres and a hole at (5,5), the finished line is
    // G73X5.00Y5.00Z-20.00R10.00Q10.00F1.00.
    if (code.thirdWord)
        line += code.thirdWord + units.length(s.thirdValue);
    return line + "F" + units.number(s.feed);
}

std::string drillRepeatLine(const DrillSettings &s, const Point3 &hole, const WizardUnits &units)
{
    // Has no G word, so it only works after a drillCycleLine whose cycle is still active; R, the
    // third word and the feed carry over from there.
    return xy(hole, units) + "Z" + units.length(s.depth);
}

} // namespace ruvize
