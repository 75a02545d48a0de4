#pragma once

namespace ruvize {

// The nested message loop of a locate operation: the rest of the program stays live while a
// command waits for the operator.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    // Waits until at least one message has arrived and dispatches what is waiting. False when
    // the program has been asked to quit, so that the waiting command ends.
    virtual bool dispatchMessages() = 0;
};

} // namespace ruvize
