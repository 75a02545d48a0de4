#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ruvize {

class Clock;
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

// The real-time side of the machine's busy loops. On a real board the loops run at real-time
// priority with the program's memory locked. On every board, a pass of a loop that comes later
// than the limit after the pass before stops the drives: meanwhile the DACs held their last
// output with no position loop closed. (On the simulated board the plant runs on the loops' own
// clock, so only an injected stall makes a pass late.)
class ServoRealtime {
public:
    explicit ServoRealtime(const Settings &settings);
    ~ServoRealtime();
    ServoRealtime(const ServoRealtime &) = delete;
    ServoRealtime &operator=(const ServoRealtime &) = delete;

    // A real board: the loops ask `scheduling` for priority; a refusal is told once to `notice`.
    // Null (the simulated board) gives back what an earlier seam was granted.
    void useScheduling(RealtimeScheduling *scheduling,
                       std::function<void(const std::string &)> notice);

    // A busy operation begins or ends (they nest: homing moves the axes, a tool change moves Z).
    // The outermost raises and gives back the priority; the memory is locked at the first and
    // stays locked, since a lock for each move would fault the whole program in again between
    // moves. A watched one is a servo loop whose passes are timed from its start; when a nested
    // one ends, the timing of the one around it starts again.
    void enterLoop(std::int64_t nowMicroseconds, bool watched);
    void leaveLoop(std::int64_t nowMicroseconds, bool watched);
    // One pass of the servo loop at `nowMicroseconds`: false when it came later than the limit
    // after the one before. Outside a watched loop every pass is on time.
    bool passOnTime(std::int64_t nowMicroseconds);

    std::int64_t latenessLimitMicroseconds() const { return settings_.latenessLimitMicroseconds; }
    // The longest time between two passes of a loop since the last reset, in microseconds.
    std::int64_t largestLatenessMicroseconds() const { return largestLateness_; }
    void resetLargestLateness() { largestLateness_ = 0; }

private:
    void refused(const std::string &reason);

    ServoRealtimeSettings settings_;
    RealtimeScheduling *scheduling_ = nullptr;
    std::function<void(const std::string &)> notice_;
    bool told_ = false;
    bool lockAsked_ = false;
    bool locked_ = false;
    bool raised_ = false;
    int depth_ = 0;
    int watchedDepth_ = 0;
    std::int64_t previousPass_ = 0;
    std::int64_t largestLateness_ = 0;
};

// Held for the life of one busy operation of the machine: a servo loop whose every pass is
// timed (Watched), or an operation of the spindle or the tool changer that only needs the
// priority.
enum class LoopTiming { Watched, PriorityOnly };

class ServoLoopSection {
public:
    ServoLoopSection(ServoRealtime &realtime, Clock &clock, LoopTiming timing);
    ~ServoLoopSection();
    ServoLoopSection(const ServoLoopSection &) = delete;
    ServoLoopSection &operator=(const ServoLoopSection &) = delete;

private:
    ServoRealtime &realtime_;
    Clock &clock_;
    bool watched_;
};

// The thread at real-time priority for the life of the section, on a bare seam (the latency
// verb); a refusal is kept in `refusal()` and the code runs on at normal priority.
class RealtimeSection {
public:
    RealtimeSection(RealtimeScheduling *scheduling, int priority);
    ~RealtimeSection();
    RealtimeSection(const RealtimeSection &) = delete;
    RealtimeSection &operator=(const RealtimeSection &) = delete;

    bool priorityGranted() const { return raised_; }
    // Empty when the priority was granted (or nothing was asked); else the system's reason.
    const std::string &refusal() const { return refusal_; }

private:
    RealtimeScheduling *scheduling_;
    bool raised_ = false;
    std::string refusal_;
};

} // namespace ruvize
