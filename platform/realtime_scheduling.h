#pragma once

#include <string>

namespace ruvize {

// What a servo loop asks of the operating system while it drives a real mill: its memory held
// in RAM, so that no page fault stalls a pass, and a real-time scheduling class, so that no other
// program takes the processor away mid-move. Both are given back when the loop ends, so that the
// windows stay responsive between moves.
class RealtimeScheduling {
public:
    virtual ~RealtimeScheduling() = default;
    // Each returns an empty text when it was done, else the system's reason for refusing.
    virtual std::string lockMemory() = 0;
    virtual void unlockMemory() = 0;
    virtual std::string raisePriority(int priority) = 0;
    // Back to the scheduling class and priority the thread had before raisePriority.
    virtual void restorePriority() = 0;
};

// The calls of a Linux (POSIX) system: mlockall and SCHED_FIFO on the calling thread.
class PosixRealtimeScheduling final : public RealtimeScheduling {
public:
    std::string lockMemory() override;
    void unlockMemory() override;
    std::string raisePriority(int priority) override;
    void restorePriority() override;

private:
    bool raised_ = false;
    int savedPolicy_ = 0;
    int savedPriority_ = 0;
};

} // namespace ruvize
