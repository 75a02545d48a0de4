#pragma once

#include "platform/canvas.h"

#include <QFont>

namespace ruvize {

// The Qt font for a window's font request, the same for the screen and for pictures drawn off
// screen. The classic faces map to the installed metric-compatible ones ("Arial" to Liberation
// Sans, "Courier New" to Liberation Mono), and a pixel height is the height of the text cell,
// as the classic windows measure it, so a 15-pixel row font fits a 15-pixel row.
QFont canvasFont(const FontRequest &request);

} // namespace ruvize
