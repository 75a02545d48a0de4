#pragma once

namespace ruvize {

// The fault that stops a run or a manual operation: a constant message text, or none.
// Components set it and end their operation with a nonzero status; only the owners of a run
// (the motion executor, the manual control window) clear it.
class MachineFault {
public:
    void set(const char *message) { message_ = message; }
    void clear() { message_ = nullptr; }
    bool pending() const { return message_ != nullptr; }
    // Null when no fault is pending.
    const char *text() const { return message_; }

private:
    const char *message_ = nullptr;
};

} // namespace ruvize
