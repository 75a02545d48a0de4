/*
 * Decides on each pass whether an axis has lost its position. driven() records the command now in
 * force, and pass() checks the following error first, then weighs the drive given since the count
 * last changed. Both bring the drive sum up to date through accumulate(), so they must share one
 * millisecond clock.
 */
#include "machine/axis_watch.h"

#include <algorithm>
#include <cstdlib>

namespace ruvize {

void AxisWatch::setLimits(double followingLimitCounts, int pushCommand)
{
    followingLimitCounts_ = followingLimitCounts;
    pushCommand_ = std::max(pushCommand, 1);
}

void AxisWatch::accumulate(std::int64_t nowMilliseconds)
{
    // Charges the elapsed time to the command that was in force during it, so this must run before
    // drive_ changes.
    if (std::abs(drive_) >= pushCommand_)
        driveTime_ += static_cast<double>(std::abs(drive_)) *
                      static_cast<double>(nowMilliseconds - accountedUntil_);
    accountedUntil_ = nowMilliseconds;
}

void AxisWatch::driven(int command, std::int64_t nowMilliseconds)
{
    accumulate(nowMilliseconds);
    const bool wasPushing = std::abs(drive_) >= pushCommand_;
    drive_ = command;
    // A change between two pushing commands, even of sign, keeps the earlier start.
    if (!wasPushing && std::abs(drive_) >= pushCommand_)
        pushSince_ = nowMilliseconds;
}

AxisWatch::Trip AxisWatch::pass(std::int32_t count, std::int64_t followingErrorCounts,
                                std::int64_t nowMilliseconds)
{
    if (static_cast<double>(std::llabs(followingErrorCounts)) > followingLimitCounts_)
        return Trip::FollowingError;
    accumulate(nowMilliseconds);
    if (count != lastCount_) {
        lastCount_ = count;
        pushSince_ = nowMilliseconds;
        driveTime_ = 0.0;
        return Trip::None;
    }
    const bool pushing = std::abs(drive_) >= pushCommand_;
    // With a push command of 10 the sum must pass 1000: a drive of 10 trips after 100 ms, one of
    // 100 after 10 ms, and one of 1000 is held to the 5 ms minimum.
    if (pushing && nowMilliseconds - pushSince_ >= kLeastStillMilliseconds &&
        driveTime_ > static_cast<double>(pushCommand_ * kStillMilliseconds))
        return Trip::EncoderStill;
    return Trip::None;
}

} // namespace ruvize
