#include "ui/window_placement.h"

#include "settings/settings.h"
#include "ui/window.h"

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
    if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d", &placement.left, &placement.top,
                    &placement.width, &placement.height, &shown) != 5)
        return std::nullopt;
    placement.maximized = shown == show::kMaximized;
    return placement;
}

WindowPlacement readMainWindowPlacement()
{
    const std::string text =
        readSettingText(kPlacementSection, kPlacementKey, kDefaultPlacementText);
    if (auto placement = parsePlacement(text))
        return *placement;
    return *parsePlacement(kDefaultPlacementText);
}

void writeMainWindowPlacement(const WindowPlacement &placement)
{
    writeSettingText(kPlacementSection, kPlacementKey, formatPlacement(placement));
}

} // namespace ruvize
