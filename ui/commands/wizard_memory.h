#pragma once

#include "wizards/contour.h"
#include "wizards/pocket_drill.h"

namespace ruvize {

// What the wizards remember between uses for the whole run, in millimetres: the feed that the
// Initialize, Feed, Contour, Pocket and Drill dialogs share, and each wizard's lengths.
struct WizardMemory {
    double feed = 1.0; // millimetres per minute

    double contourInitialDepth = 0.0;
    double contourFinalDepth = -20.0;
    double contourDepthPerPass = 10.0;
    double contourRetractHeight = 10.0;

    int pocketShape = kRectangularPocket;
    double pocketPlungeFeed = 50.0;
    double pocketRetractHeight = 10.0;
    double pocketInitialDepth = 0.0;
    double pocketFinalDepth = -20.0;
    double pocketDepthPerPass = 10.0;

    double drillRetractHeight = 10.0;
    double drillDepth = -20.0;
    double drillThirdValue = 10.0;
};

} // namespace ruvize
