#pragma once

#include <sys/resource.h>

#include <string>

namespace ruvize {

// Overwrites every byte a string holds, up to its capacity, and empties it: a password must
// not outlive its use in freed memory, where a core dump or another process of the user could
// read it.
void wipeSecret(std::string &text);

// Wipes a string when the scope it guards ends, however it ends.
class WipedOnExit {
public:
    explicit WipedOnExit(std::string &text) : text_(text) {}
    ~WipedOnExit() { wipeSecret(text_); }
    WipedOnExit(const WipedOnExit &) = delete;
    WipedOnExit &operator=(const WipedOnExit &) = delete;

private:
    std::string &text_;
};

// While one lives the process writes no core dump and other processes of the user may not
// attach to it or read its memory; the previous state comes back when it goes. Held while a
// password is typed and checked.
class CoreDumpsOff {
public:
    CoreDumpsOff();
    ~CoreDumpsOff();
    CoreDumpsOff(const CoreDumpsOff &) = delete;
    CoreDumpsOff &operator=(const CoreDumpsOff &) = delete;

private:
    int dumpable_ = -1; // -1: not known, so nothing to restore
    rlimit coreLimit_{};
    bool coreLimitSaved_ = false;
};

} // namespace ruvize
