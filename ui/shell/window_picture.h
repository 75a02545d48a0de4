#pragma once

#include "platform/raster.h"

namespace ruvize {

class SimulationWindow;

// What the simulation window shows: its picture with the status panel, its child window, in
// the top right corner.
Raster windowPicture(SimulationWindow &window);

// Copies source into target with its top left corner at (x, y), clipped to the target.
void blit(Raster &target, int x, int y, const Raster &source);

} // namespace ruvize
