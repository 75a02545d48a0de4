/*
 * Runs a component's setup form and turns its outcome into one action: save on an accepted
 * password, reload after a refusal, nothing on Cancel.
 */
#include "machine/component_setup.h"

#include "machine/machine_context.h"
#include "machine/update_password.h"
#include "platform/message_box.h"
#include "platform/secret_memory.h"

namespace ruvize {

void runComponentSetup(MachineContext &context, const SetupForm &form,
                       const std::function<void()> &save, const std::function<void()> &reload)
{
    if (!context.setupDialogs)
        return;
    // Declared before the password exists, so that it is destroyed last, after the wipe.
    const CoreDumpsOff noCoreDumps;
    std::optional<std::string> password = context.setupDialogs->run(form);
    if (!password)
        return;
    const WipedOnExit wipe(*password);
    if (const char *refusal = updatePasswordRefusal(context.settings, *password)) {
        context.messages.inform(refusal, MessageIcon::Error);
        reload();
        return;
    }
    save();
}

} // namespace ruvize
