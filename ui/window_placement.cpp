/*
 * Turns the main window's placement into five comma-separated integers and back, keeps that text
 * in the settings, and moves a placement whose title bar lies on no screen. Reading does not look
 * at the screens; keptOnScreen is a separate step for the caller.
 */
#include "ui/window_placement.h"

#include "settings/settings.h"
#include "ui/window.h"

#include <algorithm>
#include <cstdio>

namespace ruvize {

std::string formatPlacement(const WindowPlacement &placement)
{
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", placement.left, placement.top,
                  placement.width, placement.height,
                  placement.maximized ? show::kMaximized : show::kNormal);
    return text;
}

std::optional<WindowPlacement> parsePlacement(const std::string &text)
{
    WindowPlacement placement;
    int shown = 0;
    // All five numbers are needed; text after the fifth is ignored.
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d", &placement.left, &placement.top,
                    &placement.width, &placement.height, &shown) != 5)
        return std::nullopt;
    placement.maximized = shown == show::kMaximized;
    return placement;
}

WindowPlacement keptOnScreen(const WindowPlacement &placement,
                             const std::vector<PixelRect> &screens)
{
    if (screens.empty())
        return placement;
    // A grip on the title bar: a point near the left of the frame's top strip.
    const int gripX = placement.left + std::clamp(placement.width / 4, 1, 100);
    const int gripY = placement.top + 10;
    for (const PixelRect &screen : screens)
        if (gripX >= screen.left && gripX < screen.right && gripY >= screen.top &&
            gripY < screen.bottom)
            return placement;
    const PixelRect &primary = screens.front();
    WindowPlacement kept = placement;
    // The max keeps the upper bound from falling below the lower one, which std::clamp requires; a
    // window wider than the screen starts at its left edge.
    kept.left = std::clamp(placement.left, primary.left,
                           std::max(primary.left, primary.right - placement.width));
    kept.top = std::clamp(placement.top, primary.top,
                          std::max(primary.top, primary.bottom - placement.height));
    return kept;
}

WindowPlacement readMainWindowPlacement(const Settings &settings)
{
    const std::string text =
        settings.readSettingText(kPlacementSection, kPlacementKey, kDefaultPlacementText);
    if (auto placement = parsePlacement(text))
        return *placement;
    // kDefaultPlacementText must hold five integers, because its result is dereferenced directly.
    return *parsePlacement(kDefaultPlacementText);
}

void writeMainWindowPlacement(const Settings &settings, const WindowPlacement &placement)
{
    settings.writeSettingText(kPlacementSection, kPlacementKey, formatPlacement(placement));
}

} // namespace ruvize
