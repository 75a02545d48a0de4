#pragma once

#include <cstdint>

namespace ruvize {

// The safety watch of one servo axis, fed on every pass of every loop that drives it: a
// following error beyond the axis' limit, or an encoder that does not count while the drive
// pushes (a cut encoder cable, a slide against an obstacle or its hard stop). Either means the
// software no longer knows where the axis is, and the drives must stop at once.
class AxisWatch {
public:
    enum class Trip { None, FollowingError, EncoderStill };

    // How much drive an encoder may go without a count: the push command for this long. Even
    // at its creep voltage a moving axis counts every few milliseconds, so a tenth of a second
    // there is no motion; a drive ten times as strong gets a tenth of the time, down to the
    // few milliseconds a motor needs to start turning.
    static constexpr std::int64_t kStillMilliseconds = 100;
    static constexpr std::int64_t kLeastStillMilliseconds = 5;

    // followingLimitCounts: the largest following error allowed; pushCommand: the least DAC
    // command (either sign) that must make the axis move.
    void setLimits(double followingLimitCounts, int pushCommand);

    // Told of every DAC command written to the axis.
    void driven(int command, std::int64_t nowMilliseconds);
    // One pass: the count just read and the following error to the commanded position (0 where
    // the loop drives open loop and commands no position).
    Trip pass(std::int32_t count, std::int64_t followingErrorCounts, std::int64_t nowMilliseconds);

private:
    void accumulate(std::int64_t nowMilliseconds);

    double followingLimitCounts_ = 0.0;
    int pushCommand_ = 1;
    int drive_ = 0;
    std::int32_t lastCount_ = 0;
    // Since the last count: when the drive began to push, and the drive given meanwhile (DAC
    // counts times milliseconds, pushing drives only).
    std::int64_t pushSince_ = 0;
    std::int64_t accountedUntil_ = 0;
    double driveTime_ = 0.0;
};

} // namespace ruvize
