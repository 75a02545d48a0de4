#pragma once

#include "cad/cad_entity.h"
#include "wizards/wizard_units.h"

#include <string>
#include <vector>

namespace ruvize {

// The texts the simple wizards hand to the program, one per line, from their dialog values.
// Lengths and feeds are the numbers shown in the dialog (program units), except located
// points, which are model coordinates in millimetres.

inline constexpr int kSpindleForward = 0;
inline constexpr int kSpindleReverse = 1;

struct ToolChangeValues {
    int tool = 1; // 1 to 8
    double g50X = 50.0, g50Y = 50.0, g50Z = 100.0;
    int spindleSpeed = 1000;
    int direction = kSpindleForward;
};

struct InitializeValues {
    Units units = Units::Millimetres; // the units chosen in the dialog
    ToolChangeValues tool;
    double feed = 1.0;
};

std::vector<std::string> initializeLines(const InitializeValues &values, const WizardUnits &units);
std::vector<std::string> terminateLines();
std::vector<std::string> toolChangeLines(const ToolChangeValues &values, const WizardUnits &units);
std::string rapidLine(const Point3 &point, const WizardUnits &units);
std::string feedLine(const Point3 &point, double feed, const WizardUnits &units);
std::string commentLine(const std::string &text);
std::string programmedHaltLine();

} // namespace ruvize
