#pragma once

#include "ui/editor/locate.h"
#include "ui/shell/window.h"

namespace ruvize {

// The keyboard's way of giving a running command a position (the application hands it every
// key but Escape while a command runs): Enter delivers the position the status panel shows,
// the arrow keys move the canvas cursor by the grid spacing, and any other key opens the
// Coordinate entry dialog with the last delivered position. Cancel there stops the locate.
void handleCoordinateKey(CommandContext &context, const KeyPress &key);

} // namespace ruvize
