#pragma once

#include <cstdint>
#include <string>

namespace ruvize {

class RealtimeScheduling;
class Settings;

// zezerizo.ini, section "MachineConfiguration": the real-time priority of the servo loops
// (SCHED_FIFO, 1 to 99) and how late a pass may come before the drives are stopped, in ms.
inline constexpr const char *kServoPriorityKey = "ServoPriority";
inline constexpr const char *kServoLatenessKey = "ServoLatenessLimit";

struct ServoRealtimeSettings {
    int priority = 80;
    std::int64_t latenessLimitMicroseconds = 3000;
};

// The stored values; one that is missing, not a number or out of its range gives the default.
ServoRealtimeSettings readServoRealtimeSettings(const Settings &settings);

// What the operator is told, once, when the system refuses the servo loop real-time priority or
// locked memory, and how to allow it.
std::string realtimeRefusalMessage(const std::string &reason);

// Held while a busy loop drives a real board: the memory locked and the thread at real-time
// priority, both given back when it ends. Without a scheduling seam (the simulated board, whose
// plant runs on the loop's own clock) it does nothing. A refusal does not stop the loop: the run
// goes on at normal priority and `refusal()` says why.
class RealtimeSection {
public:
    RealtimeSection(RealtimeScheduling *scheduling, int priority);
    ~RealtimeSection();
    RealtimeSection(const RealtimeSection &) = delete;
    RealtimeSection &operator=(const RealtimeSection &) = delete;

    bool priorityGranted() const { return raised_; }
    // Empty when both were granted (or nothing was asked); else the system's reasons.
    const std::string &refusal() const { return refusal_; }

private:
    RealtimeScheduling *scheduling_;
    bool locked_ = false;
    bool raised_ = false;
    std::string refusal_;
};

} // namespace ruvize
