#include "machine/manual_tool_changer.h"

#include "machine/interface_component.h"
#include "platform/message_box.h"

#include <string>

namespace ruvize {

int ManualToolChanger::ChangeTool(int tool)
{
    context_.messages.inform("Please insert tool " + std::to_string(tool), MessageIcon::Error);
    currentTool_ = tool;
    // The board went unserviced while the operator changed the tool.
    if (board_) {
        board_->Poll();
        board_->Poll();
    }
    return 0;
}

} // namespace ruvize
