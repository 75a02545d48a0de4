#pragma once

#include <QIcon>

namespace ruvize {

// The program's icon, for the main window and its framed children (without one, Qt puts its
// own logo in the children's title bars).
QIcon programIcon();

} // namespace ruvize
