#pragma once

#include "platform/canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace ruvize {

class Settings;

// The main window's restored rectangle and whether it is maximized, as kept in the main
// settings file under WindowPlacement/Main. Left and top place the outer frame (so that the
// title bar is where it was); width and height are the client area's.
struct WindowPlacement {
    int left = 0;
    int top = 0;
    int width = 640;
    int height = 480;
    bool maximized = true;
    friend bool operator==(const WindowPlacement &, const WindowPlacement &) = default;
};

inline constexpr const char *kPlacementSection = "WindowPlacement";
inline constexpr const char *kPlacementKey = "Main";
inline constexpr const char *kDefaultPlacementText = "0,0,640,480,3";

// "left,top,width,height,show" with show 3 for maximized and 1 for normal.
std::string formatPlacement(const WindowPlacement &placement);
// Empty when the text does not hold five integers; a number beyond an int's range is held to it.
std::optional<WindowPlacement> parsePlacement(const std::string &text);

// The placement moved, if need be, so that the top of its frame lies on one of the screens
// (their available areas; the first is the primary one) and the window can be dragged:
// a stored place may lie on a screen that is no longer there. Its size is held to that
// screen's, from 1 x 1: a damaged or hand-edited size would otherwise make the window's
// pictures take gigabytes.
WindowPlacement keptOnScreen(const WindowPlacement &placement,
                             const std::vector<PixelRect> &screens);

// The stored placement, or the first-start default (maximized over 0, 0, 640 x 480).
WindowPlacement readMainWindowPlacement(const Settings &settings);
// A failed write is ignored: the placement is a convenience.
void writeMainWindowPlacement(const Settings &settings, const WindowPlacement &placement);

} // namespace ruvize
