#pragma once

#include "ui/locate.h"
#include "ui/toolbar.h"

#include <vector>

namespace ruvize {

// The wizard toolbar's ten buttons, in order. Until a wizard exists its button says so in the
// prompt line when its command ends ("Pocket is not available yet").
std::vector<ToolbarButton> wizardToolbarButtons(CommandContext &context);

} // namespace ruvize
