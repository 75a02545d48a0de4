#pragma once

#include "cad/cad_entity.h"
#include "wizards/wizard_units.h"

#include <string>
#include <vector>

namespace ruvize {

inline constexpr int kCompensationNone = 0;
inline constexpr int kCompensationLeft = 1;
inline constexpr int kCompensationRight = 2;

// What the contour dialog decided: lengths in millimetres, the feed as shown.
struct ContourSettings {
    double feed = 1.0;
    double initialDepth = 0.0;
    double finalDepth = -20.0;
    double depthPerPass = 10.0;
    double retractHeight = 10.0;
    int compensation = kCompensationNone;
};

// What the operator picked: the approach (rapid enter) point, the start of the contour, the
// chained lines and arcs in order, and the departure (rapid exit) point.
struct ContourPath {
    Point3 enter;
    Point3 start;
    std::vector<const CadEntity *> chain;
    Point3 exit;
};

// An entity end touches a position when their coordinate differences add up to less than this.
inline constexpr double kConnectionTolerance = 0.01;
bool connected(const Point3 &a, const Point3 &b);

// The lines that cut the contour at every depth pass.
std::vector<std::string> contourLines(const ContourSettings &settings, const ContourPath &path,
                                      const WizardUnits &units);

} // namespace ruvize
