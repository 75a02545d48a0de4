#pragma once

#include "platform/dialog_host.h"

namespace ruvize {

inline constexpr const char *kProgramVersion = "0.1";

// Help > About: the About box with the program's version; any button closes it.
void showAboutBox(DialogHost &host, DialogWindow *owner = nullptr);

} // namespace ruvize
