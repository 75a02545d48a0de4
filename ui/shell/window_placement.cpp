#include "ui/shell/window_placement.h"

#include "settings/settings.h"
#include "ui/shell/window.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ruvize {

std::string formatPlacement(const WindowPlacement &placement)
{
    char text[80];
    std::snprintf(text, sizeof text, "%d,%d,%d,%d,%d", placement.left, placement.top,
                  placement.width, placement.height,
                  placement.maximized ? show::kMaximized : show::kNormal);
    return text;
}

namespace {

// One "%d" field as the classic format reads it (blanks, a sign, digits), held to the range of
// an int: a number too large for one is no reason to lose the rest of the placement, and it is
// held to the screen anyway.
std::optional<int> readNumber(const char *&at)
{
    char *end = nullptr;
    const long long value = std::strtoll(at, &end, 10);
    if (end == at)
        return std::nullopt;
    at = end;
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

bool onScreen(long long x, long long y, const PixelRect &screen)
{
    return x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom;
}

} // namespace

std::optional<WindowPlacement> parsePlacement(const std::string &text)
{
    int fields[5] = {};
    const char *at = text.c_str();
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && *at++ != ',')
            return std::nullopt;
        const std::optional<int> number = readNumber(at);
        if (!number)
            return std::nullopt;
        fields[i] = *number;
    }
    return WindowPlacement{fields[0], fields[1], fields[2], fields[3],
                           fields[4] == show::kMaximized};
}

WindowPlacement keptOnScreen(const WindowPlacement &placement,
                             const std::vector<PixelRect> &screens)
{
    if (screens.empty())
        return placement;
    // A grip on the title bar: a point near the left of the frame's top strip. In long long:
    // a stored place near the end of int's range must not overflow.
    const long long gripX =
        static_cast<long long>(placement.left) + std::clamp(placement.width / 4, 1, 100);
    const long long gripY = static_cast<long long>(placement.top) + 10;
    const auto holding = std::find_if(screens.begin(), screens.end(), [&](const PixelRect &s) {
        return onScreen(gripX, gripY, s);
    });
    const PixelRect &screen = holding == screens.end() ? screens.front() : *holding;
    // No larger than the screen: the window's drawing surfaces are as large as the window.
    WindowPlacement kept = placement;
    kept.width = std::clamp(placement.width, 1, std::max(1, screen.width()));
    kept.height = std::clamp(placement.height, 1, std::max(1, screen.height()));
    if (holding != screens.end())
        return kept;
    kept.left =
        std::clamp(placement.left, screen.left, std::max(screen.left, screen.right - kept.width));
    kept.top =
        std::clamp(placement.top, screen.top, std::max(screen.top, screen.bottom - kept.height));
    return kept;
}

WindowPlacement readMainWindowPlacement(const Settings &settings)
{
    const std::string text =
        settings.readSettingText(kPlacementSection, kPlacementKey, kDefaultPlacementText);
    if (auto placement = parsePlacement(text))
        return *placement;
    return *parsePlacement(kDefaultPlacementText);
}

void writeMainWindowPlacement(const Settings &settings, const WindowPlacement &placement)
{
    settings.writeSettingText(kPlacementSection, kPlacementKey, formatPlacement(placement));
}

} // namespace ruvize
