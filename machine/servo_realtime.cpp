#include "machine/servo_realtime.h"

#include "platform/realtime_scheduling.h"
#include "settings/settings.h"

#include <cmath>

namespace ruvize {
namespace {

double settingInRange(const Settings &settings, const char *key, double fallback, double least,
                      double most)
{
    const double value = settings.readSetting("MachineConfiguration", key, fallback);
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

RealtimeSection::RealtimeSection(RealtimeScheduling *scheduling, int priority)
    : scheduling_(scheduling)
{
    if (!scheduling_)
        return;
    const std::string lockRefusal = scheduling_->lockMemory();
    locked_ = lockRefusal.empty();
    const std::string priorityRefusal = scheduling_->raisePriority(priority);
    raised_ = priorityRefusal.empty();
    if (!raised_)
        refusal_ = "priority: " + priorityRefusal;
    if (!locked_)
        refusal_ += (refusal_.empty() ? "" : "; ") + std::string("locked memory: ") + lockRefusal;
}

RealtimeSection::~RealtimeSection()
{
    if (raised_)
        scheduling_->restorePriority();
    if (locked_)
        scheduling_->unlockMemory();
}

} // namespace ruvize
