#pragma once

#include "cad/cad_entity.h"
#include "wizards/wizard_units.h"

#include <string>
#include <vector>

namespace ruvize {

inline constexpr int kRectangularPocket = 0;
inline constexpr int kCircularPocket = 1;
inline constexpr int kTriangularPocket = 2;

// What the pocket dialog decided: lengths and the plunge feed in millimetres, the feed as
// shown.
struct PocketSettings {
    double feed = 1.0;
    double plungeFeed = 50.0;
    double retractHeight = 10.0;
    double initialDepth = 0.0;
    double finalDepth = -20.0;
    double depthPerPass = 10.0;
    int compensation = 0; // 0 none, 1 left (G41), 2 right (G42)
};

// The rapid to the pocket's start point and the cycle line, with the compensation lines
// around the cycle when compensation is on.
std::vector<std::string> rectangularPocketLines(const PocketSettings &settings,
                                                const Point3 &corner1, const Point3 &corner2,
                                                const WizardUnits &units);
std::vector<std::string> circularPocketLines(const PocketSettings &settings, const Point3 &origin,
                                             const Point3 &circumference, const WizardUnits &units);
std::vector<std::string> triangularPocketLines(const PocketSettings &settings,
                                               const Point3 &corner1, const Point3 &corner2,
                                               const Point3 &corner3, const WizardUnits &units);
// The circular pocket cycle needs its start point away from its centre, as the lines carry
// the two.
bool circularPocketCuttable(const Point3 &origin, const Point3 &circumference,
                            const WizardUnits &units);

// The drilling cycles, in the order of the drill dialog's list.
struct DrillCode {
    int code;
    const char *listText;
    char thirdWord;         // 'Q', 'P', or 0 when the cycle takes neither
    const char *thirdLabel; // for a cycle that takes a third word
};
inline constexpr int kDrillCodeCount = 9;
const DrillCode &drillCode(int index);
// G73 and G83 peck; their depth per feed cycle must exceed the clearance they keep.
bool drillCodePecks(int index);

// What the drill dialog decided: lengths in millimetres, the feed as shown.
struct DrillSettings {
    int codeIndex = 0;
    double feed = 1.0;
    double retractHeight = 10.0;
    double depth = -20.0;
    double thirdValue = 10.0; // depth per feed cycle, dwell period or relief
};

// The first hole of a run of the drill wizard carries the whole cycle; further holes only
// their position, the cycle staying in force.
std::string drillCycleLine(const DrillSettings &settings, const Point3 &hole,
                           const WizardUnits &units);
std::string drillRepeatLine(const DrillSettings &settings, const Point3 &hole,
                            const WizardUnits &units);

} // namespace ruvize
