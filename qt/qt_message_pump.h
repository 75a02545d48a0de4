#pragma once

#include "ui/shell/message_pump.h"

namespace ruvize {

// The locate operations' nested loop on Qt: waits for events and dispatches them.
class QtMessagePump final : public MessagePump {
public:
    bool dispatchMessages() override;
};

} // namespace ruvize
