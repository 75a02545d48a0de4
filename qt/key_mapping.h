#pragma once

#include "ui/shell/window.h"

#include <QKeyEvent>

namespace ruvize {

// The program's key for a Qt key event. Letters arrive as capitals (Ctrl+Z as 'Z' with Ctrl);
// other character keys as the character the layout produced, so "(" is whatever key gives it.
KeyPress keyPressOf(const QKeyEvent &event);

} // namespace ruvize
