/*
 * Gives the machine's busy loops real-time priority and tells them when a pass comes too late. A
 * ServoLoopSection calls enterLoop when made and leaveLoop when destroyed; these count the nesting
 * twice, in depth_ for the priority and in watchedDepth_ for the timing. In between, the loop
 * calls passOnTime with the clock's time. A refusal by the system does not stop the loop, it is
 * only passed on as a notice.
 */
#include "machine/servo_realtime.h"

#include "platform/clock.h"
#include "platform/realtime_scheduling.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>

namespace ruvize {
namespace {

double settingInRange(const Settings &settings, const char *key, double fallback, double least,
                      double most)
{
    const double value = settings.readSetting("MachineConfiguration", key, fallback);
    // A value out of range is replaced, not clamped: a priority of 120 gives the default 80, not
    // 99.
    return std::isfinite(value) && value >= least && value <= most ? value : fallback;
}

} // namespace

ServoRealtimeSettings readServoRealtimeSettings(const Settings &settings)
{
    const ServoRealtimeSettings defaults;
    ServoRealtimeSettings read;
    read.priority =
        static_cast<int>(settingInRange(settings, kServoPriorityKey, defaults.priority, 1, 99));
    read.latenessLimitMicroseconds = static_cast<std::int64_t>(std::llround(
        1000.0 * settingInRange(settings, kServoLatenessKey,
                                double(defaults.latenessLimitMicroseconds) / 1000.0, 1, 100)));
    return read;
}

std::string realtimeRefusalMessage(const std::string &reason)
{
    return "The servo loop runs without real-time priority (" + reason +
           "). Allow it with: setcap cap_sys_nice,cap_ipc_lock,cap_sys_rawio+ep on the ruvize "
           "program, or an rtprio and memlock limit for the operator in "
           "/etc/security/limits.conf.";
}

ServoRealtime::ServoRealtime(const Settings &settings)
    : settings_(readServoRealtimeSettings(settings))
{
}

ServoRealtime::~ServoRealtime()
{
    // locked_ is set only by a lock granted through scheduling_, so the pointer is not null here,
    // but the seam must still be alive.
    if (locked_)
        scheduling_->unlockMemory();
}

// To be called between operations: raised_ stays as it is, and leaveLoop restores the priority
// through the seam set by then. With lockAsked_ cleared, the next outermost loop asks the new seam
// for the memory lock.
void ServoRealtime::useScheduling(RealtimeScheduling *scheduling,
                                  std::function<void(const std::string &)> notice)
{
    // The memory locked through the seam before is given back through it.
    if (locked_)
        scheduling_->unlockMemory();
    locked_ = false;
    lockAsked_ = false;
    scheduling_ = scheduling;
    notice_ = std::move(notice);
}

void ServoRealtime::enterLoop(std::int64_t nowMicroseconds, bool watched)
{
    if (watched) {
        ++watchedDepth_;
        previousPass_ = nowMicroseconds;
    }
    // The depth is counted even without a seam, so that leaveLoop finds its match.
    if (depth_++ > 0 || !scheduling_)
        return;
    if (!lockAsked_) {
        lockAsked_ = true;
        const std::string refusal = scheduling_->lockMemory();
        locked_ = refusal.empty();
        if (!locked_)
            refused("locked memory: " + refusal);
    }
    const std::string refusal = scheduling_->raisePriority(settings_.priority);
    raised_ = refusal.empty();
    if (!raised_)
        refused("priority: " + refusal);
}

void ServoRealtime::leaveLoop(std::int64_t nowMicroseconds, bool watched)
{
    // A nested PriorityOnly section leaves previousPass_ alone, so its time counts toward the next
    // gap of a watched loop around it.
    if (watched) {
        --watchedDepth_;
        previousPass_ = nowMicroseconds;
    }
    if (--depth_ > 0)
        return;
    if (raised_)
        scheduling_->restorePriority();
    raised_ = false;
}

bool ServoRealtime::passOnTime(std::int64_t nowMicroseconds)
{
    if (watchedDepth_ == 0)
        return true;
    // The whole time since the pass before, period included: with a limit of 3000, a gap of 3000
    // is on time and 3001 is late.
    const std::int64_t gap = nowMicroseconds - previousPass_;
    previousPass_ = nowMicroseconds;
    largestLateness_ = std::max(largestLateness_, gap);
    return gap <= settings_.latenessLimitMicroseconds;
}

void ServoRealtime::refused(const std::string &reason)
{
    if (told_)
        return;
    // Nothing sets this back, not even a new seam. When memory and priority are both refused, the
    // notice names the memory, which is asked for first.
    told_ = true;
    if (notice_)
        notice_(realtimeRefusalMessage(reason));
}

ServoLoopSection::ServoLoopSection(ServoRealtime &realtime, Clock &clock, LoopTiming timing)
    : realtime_(realtime), clock_(clock), watched_(timing == LoopTiming::Watched)
{
    realtime_.enterLoop(clock_.microseconds(), watched_);
}

ServoLoopSection::~ServoLoopSection()
{
    realtime_.leaveLoop(clock_.microseconds(), watched_);
}

RealtimeSection::RealtimeSection(RealtimeScheduling *scheduling, int priority)
    : scheduling_(scheduling)
{
    if (!scheduling_)
        return;
    refusal_ = scheduling_->raisePriority(priority);
    raised_ = refusal_.empty();
}

RealtimeSection::~RealtimeSection()
{
    if (raised_)
        scheduling_->restorePriority();
}

} // namespace ruvize
