#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace ruvize {

class Clock;

// The operator's stop from the keyboard (Escape) during a machine run. The components' busy
// loops read it with the emergency stop input, so a long move stops at once instead of at the
// end of its block. The windowed program installs a poll that takes the pending input; it is
// asked at most every kPollMilliseconds, so that the servo loop keeps its step.
class OperatorStop {
public:
    static constexpr const char *kStopped = "Program stopped by user";
    static constexpr std::int64_t kPollMilliseconds = 20;

    explicit OperatorStop(Clock &clock) : clock_(clock) {}

    // An empty poll: nobody can ask for a stop (the command-line verbs, the manual window).
    void install(std::function<bool()> poll) { poll_ = std::move(poll); }
    bool installed() const { return static_cast<bool>(poll_); }
    bool requested();

private:
    Clock &clock_;
    std::function<bool()> poll_;
    std::int64_t lastPoll_ = 0;
};

} // namespace ruvize
