/*
 * Builds one picture from the simulation window's raster and its status panel, using a row-by-row
 * copy clipped to the target.
 */
#include "ui/shell/window_picture.h"

#include "ui/canvas/simulation_window.h"

#include <algorithm>

namespace ruvize {

void blit(Raster &target, int x, int y, const Raster &source)
{
    const int left = std::max(x, 0);
    const int right = std::min(x + source.width(), target.width());
    if (left >= right)
        return;
    // With y = -3 the first target row is 0 and reads source row 3; left - x skips hidden columns
    // likewise.
    for (int row = std::max(y, 0); row < std::min(y + source.height(), target.height()); ++row)
        std::copy_n(
            source.data() + static_cast<std::ptrdiff_t>(row - y) * source.width() + (left - x),
            right - left, target.data() + static_cast<std::ptrdiff_t>(row) * target.width() + left);
}

Raster windowPicture(SimulationWindow &window)
{
    Raster picture = window.raster();
    blit(picture, window.statusPanelX(), 0, window.statusPanel().raster());
    return picture;
}

} // namespace ruvize
