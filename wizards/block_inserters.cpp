/*
 * Builds NC program lines as text from dialog values and picked points; the functions keep no
 * state and leave placing the lines to the caller. Dialog numbers are only formatted, through
 * units.number, while picked points go through units.length, which first scales millimetres to
 * program units. Program start and tool change share the tool, G50 and spindle helpers, so a
 * change in one of those alters both.
 */
#include "wizards/block_inserters.h"

#include "document/nc_program.h"

#include <cstdio>

namespace ruvize {

namespace {

std::string g50Line(const ToolChangeValues &values, const WizardUnits &units)
{
    return "G50X" + units.number(values.g50X) + "Y" + units.number(values.g50Y) + "Z" +
           units.number(values.g50Z);
}

std::string toolLine(int tool)
{
    // Pads the tool number to two digits: tool 3 gives T03M6.
    char text[32];
    std::snprintf(text, sizeof text, "T%2.2dM6", tool);
    return text;
}

std::string spindleLine(const ToolChangeValues &values)
{
    // Any direction other than kSpindleReverse gives M3, so the defaults write S1000M3.
    return "S" + std::to_string(values.spindleSpeed) +
           (values.direction == kSpindleReverse ? "M4" : "M3");
}

std::string point(const Point3 &p, const WizardUnits &units)
{
    return "X" + units.length(p.x) + "Y" + units.length(p.y) + "Z" + units.length(p.z);
}

} // namespace

std::vector<std::string> initializeLines(const InitializeValues &values, const WizardUnits &units)
{
    return {values.units == Units::Inches ? "G90G70G94" : "G90G71G94", toolLine(values.tool.tool),
            g50Line(values.tool, units), spindleLine(values.tool), "F" + units.number(values.feed)};
}

std::vector<std::string> terminateLines()
{
    return {"G52X0.0Y0.0Z0.0", "M5", "M2"};
}

std::vector<std::string> toolChangeLines(const ToolChangeValues &values, const WizardUnits &units)
{
    // M5 stands before the M6 line so that the spindle is stopped when the tool changes; the new
    // speed and direction come last.
    return {"G52X0.0Y0.0Z0.0", "M5", toolLine(values.tool), g50Line(values, units),
            spindleLine(values)};
}

std::string rapidLine(const Point3 &p, const WizardUnits &units)
{
    return "G00" + point(p, units);
}

std::string feedLine(const Point3 &p, double feed, const WizardUnits &units)
{
    return "G01" + point(p, units) + "F" + units.number(feed);
}

std::string commentLine(const std::string &text)
{
    return "(" + text + ")";
}

std::string programmedHaltLine()
{
    return "M00";
}

} // namespace ruvize
