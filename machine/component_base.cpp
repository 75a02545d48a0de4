/*
 * Answers a setup request for components without settings by showing a message.
 */
#include "machine/component_base.h"

#include "platform/message_box.h"

namespace ruvize {

void ComponentBase::showNothingToSetup()
{
    context_.messages.inform("There is nothing to setup.", MessageIcon::Error);
}

} // namespace ruvize
