/*
 * Deletes registered paths when SIGTERM or SIGINT arrives, then lets that signal end the process.
 * Registering copies a path into a fixed table and forgetting clears its flag, so the handler
 * reads plain memory and needs no allocation or lock.
 */
#include "platform/termination_cleanup.h"

#include <csignal>
#include <cstring>
#include <limits.h>
#include <unistd.h>

namespace ruvize {
namespace {

constexpr int kSlots = 32;

// Written by the program, read by the handler: a slot's path is complete before it is marked
// used, and marked unused before it is overwritten.
struct Slot {
    volatile std::sig_atomic_t used = 0;
    char path[PATH_MAX] = {};
};
Slot slots[kSlots];

extern "C" void removeAndEnd(int number)
{
    for (int i = kSlots - 1; i >= 0; --i) {
        if (!slots[i].used)
            continue;
        // unlink() fails on a directory, and rmdir() then removes it only if it is already empty.
        if (::unlink(slots[i].path) != 0)
            ::rmdir(slots[i].path);
    }
    // With the default action back, the raised signal stays blocked until this handler returns,
    // and then ends the process.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

} // namespace

void removeOnTermination(const std::filesystem::path &path)
{
    const std::string text = path.string();
    if (text.size() >= PATH_MAX)
        return;
    for (Slot &slot : slots) {
        if (slot.used)
            continue;
        std::memcpy(slot.path, text.c_str(), text.size() + 1);
        slot.used = 1;
        return;
    }
}

void forgetOnTermination(const std::filesystem::path &path)
{
    const std::string text = path.string();
    for (Slot &slot : slots) {
        if (slot.used && text == slot.path)
            slot.used = 0;
    }
}

void installTerminationCleanup()
{
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaddset(&action.sa_mask, SIGINT);
    for (int number : {SIGTERM, SIGINT})
        ::sigaction(number, &action, nullptr);
}

} // namespace ruvize
