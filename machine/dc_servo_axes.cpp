/*
 * Moves three axes along lines and arcs by closing a position loop in software on encoder counts.
 * A pass of a move reads the counters, then the board timer, runs one servo step if its deadline
 * has gone by, and ends with the safety check. The step and the check both work on the counts read
 * last, lastRawCount plus countOffset, so the counters must be read first in a pass.
 */
#include "machine/dc_servo_axes.h"

#include "machine/dc_board.h"
#include "machine/machine_fault.h"
#include "machine/servo_realtime.h"
#include "platform/clock.h"
#include "platform/port_io.h"

#include <cmath>

namespace ruvize {
namespace {

// A year of servo steps: more is no arc the mill can cut, only a radius out of all proportion.
constexpr double kMostArcSteps = 3.2e10;

constexpr std::uint16_t kCounterPort[3] = {0x308, 0x304, 0x30C};
// A positive DAC command makes the counts grow: X toward positive coordinates, Y and Z toward
// negative ones.
constexpr int kCoordinateSense[3] = {+1, -1, -1};
constexpr const char *kEndMessage[3] = {DcServoAxes::kXEndPosition, DcServoAxes::kYEndPosition,
                                        DcServoAxes::kZEndPosition};
constexpr const char *kFollowingMessage[3] = {DcServoAxes::kXFollowing, DcServoAxes::kYFollowing,
                                              DcServoAxes::kZFollowing};
constexpr const char *kStillMessage[3] = {DcServoAxes::kXStill, DcServoAxes::kYStill,
                                          DcServoAxes::kZStill};
// Without a tick for this long the board timer counts as stopped and the move ends.
constexpr std::int32_t kTimerStallMilliseconds = 200;

} // namespace

// The board timer as a 32-bit tick count: the 16-bit elapsed value plus the wraps seen.
struct DcServoAxes::MoveTimer {
    // Straight moves count a wrap only on a clear jump across the middle; arcs on any fall.
    bool anyFallWraps;
    std::uint32_t wraps = 0;
    std::uint16_t previous = 0;
    std::int64_t lastChange = 0;

    // Extends the 16-bit value, and has to be called at least once per timer wrap: 65000 followed
    // by 500 gives 65536 + 500 = 66036.
    std::int64_t ticks(std::uint16_t now)
    {
        if (anyFallWraps ? now < previous : (now < 30000 && previous > 34000))
            ++wraps;
        previous = now;
        return static_cast<std::int64_t>(wraps) * 65536 + now;
    }
};

DcServoAxes::DcServoAxes(MachineContext &context, std::string sectionName,
                         const AxesDefaults &defaults)
    : AxesComponent(context), sectionName_(std::move(sectionName)), defaults_(defaults)
{
    LoadSettings();
}

void DcServoAxes::AttachInterface(InterfaceComponent *board)
{
    anyBoard_ = board;
    timer_ = board ? board->boardTimer() : nullptr;
}

std::int32_t DcServoAxes::millisecondsNow()
{
    return static_cast<std::int32_t>(context_.clock.milliseconds());
}

// Sign-extends the 16-bit counter and widens it by tracking wraps. From -32760 to 32760 is a jump
// of 65520, taken as 16 counts downward: the offset drops by 65536 and the result is -32776. An
// axis must therefore move less than half the counter's range between two reads.
std::int32_t DcServoAxes::readCounts(int axis)
{
    const std::int32_t raw =
        static_cast<std::int16_t>(dcboard::readCounter(context_.ports, kCounterPort[axis]));
    const std::int32_t d = raw - lastRawCount[axis];
    if (d > 32767)
        countOffset[axis] -= 65536;
    else if (lastRawCount[axis] - raw > 32767)
        countOffset[axis] += 65536;
    lastRawCount[axis] = raw;
    return raw + countOffset[axis];
}

double DcServoAxes::toCoordinate(int axis, std::int32_t counts) const
{
    const double units = counts / countsPerUnit[axis];
    return kCoordinateSense[axis] > 0 ? units - origin[axis] : origin[axis] - units;
}

// The inverse of toCoordinate, to a whole count. For Z with origin 0 and 1024 counts per unit,
// coordinate 10 becomes -10240, as its counts run against the coordinate.
std::int32_t DcServoAxes::toCounts(int axis, double coordinate) const
{
    const double units =
        kCoordinateSense[axis] > 0 ? origin[axis] + coordinate : origin[axis] - coordinate;
    return dcboard::truncatedCount(units * countsPerUnit[axis]);
}

double DcServoAxes::readPosition(int axis)
{
    position[axis] = toCoordinate(axis, readCounts(axis));
    return position[axis];
}

void DcServoAxes::readAllCounts()
{
    for (int axis = 0; axis < 3; ++axis)
        readCounts(axis);
}

void DcServoAxes::writeDac(int axis, int command)
{
    dcboard::writeDac(context_.ports, dacBasePort[axis], command);
    watch_[axis].driven(command, millisecondsNow());
}

void DcServoAxes::zeroDacs()
{
    for (int axis = 0; axis < 3; ++axis)
        writeDac(axis, 0);
}

// An incremental loop: the last output, plus the gain on the change of error, plus a share of the
// error itself. With gain 1, divisor 28, prevOut 100, prevErr 20 and err 48 it gives 100 + 28 +
// 1.71, written as 129. Keeping the clamped output in prevOut stops the sum from winding up beyond
// the DAC's range.
void DcServoAxes::servoStep(int axis, double commanded, Loop &loop)
{
    const std::int32_t err =
        dcboard::truncatedCount(commanded) - (lastRawCount[axis] + countOffset[axis]);
    const int out =
        dcboard::clampDac(loop.prevOut + loopGain * (static_cast<double>(err) - loop.prevErr) +
                          err / loopIntegralDivisor);
    writeDac(axis, out);
    loop.prevErr = err;
    loop.prevOut = out;
    largestFollowingError_ = std::max(largestFollowingError_, std::abs(err) / countsPerUnit[axis]);
}

bool DcServoAxes::servoPassSafe(const FollowingErrors &errors, bool checkLimitSwitches)
{
    // The time of the counts just read. A pass that comes too long after the one before means
    // the DACs held their output meanwhile with no loop closed; judged first, so that the stall
    // does not pass for a still encoder.
    const std::int64_t microseconds = context_.clock.microseconds();
    if (!context_.servoRealtime.passOnTime(microseconds)) {
        Stop();
        context_.fault.set(kServoLate);
        return false;
    }
    if (anyBoard_ && anyBoard_->CheckEmergencyStop() == 1)
        return false;
    // A limit hit leaves the outputs to the caller's stop, as a program's run expects.
    if (checkLimitSwitches && anyBoard_ && anyBoard_->CheckLimitSwitches(1, 1, 1) == 1)
        return false;
    const std::int64_t now = microseconds / 1000;
    for (int axis = 0; axis < 3; ++axis) {
        AxisWatch &watch = watch_[axis];
        watch.setLimits(followingLimit[axis] * countsPerUnit[axis], jogVoltage);
        const AxisWatch::Trip trip =
            watch.pass(lastRawCount[axis] + countOffset[axis], errors[axis], now);
        if (trip == AxisWatch::Trip::None)
            continue;
        // The first axis to trip, in the order X, Y, Z, names the fault, yet all three drives
        // stop.
        Stop();
        context_.fault.set(trip == AxisWatch::Trip::FollowingError ? kFollowingMessage[axis]
                                                                   : kStillMessage[axis]);
        return false;
    }
    return true;
}

bool DcServoAxes::timerUsable()
{
    // A board whose timer was not seen to run gives the moves no clock; without this check
    // the move would wait for its first servo step forever.
    if (!timer_) {
        context_.fault.set(kNoDcBoard);
        return false;
    }
    if (timer_->ticksPerSecond() > 0.0 && std::isfinite(timer_->ticksPerSecond()))
        return true;
    context_.fault.set(kNoTimer);
    return false;
}

bool DcServoAxes::profileUsable(double feed, double rampRate)
{
    // A zero feed or acceleration (a damaged setting) would give a profile that never ends.
    if (feed > 0.0 && rampRate > 0.0 && std::isfinite(feed) && std::isfinite(rampRate))
        return true;
    context_.fault.set(kNoProfile);
    return false;
}

// Judges the positions stored by the last readPosition, so the caller reads the axes first; the
// tolerance is in program units.
bool DcServoAxes::checkEnd(const double requested[3], double tolerance)
{
    bool good = true;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(position[axis] - requested[axis]) > tolerance) {
            context_.fault.set(kEndMessage[axis]);
            good = false;
        }
    }
    return good;
}

// Follows a speed profile of ramp up, cruise and ramp down. One fraction s, from 0 to 1, scales
// the count distances of all three axes, which keeps them on the line and brings them to the end
// together.
int DcServoAxes::MoveTo(double x, double y, double z, double feed)
{
    const double requested[3] = {x, y, z};
    std::int32_t start[3];
    double d[3];
    bool still = true;
    for (int axis = 0; axis < 3; ++axis) {
        start[axis] = readCounts(axis);
        d[axis] = static_cast<double>(toCounts(axis, requested[axis]) - start[axis]);
        still = still && d[axis] == 0.0;
    }
    // Compared in whole counts and before the timer check, so an empty move succeeds without a
    // board; it also keeps L above zero for the divisions below.
    if (still)
        return 0;
    if (!timerUsable() || !profileUsable(feed, acceleration))
        return 1;

    double lengthSquared = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        lengthSquared += d[axis] * d[axis] / (countsPerUnit[axis] * countsPerUnit[axis]);
    const double L = std::sqrt(lengthSquared);
    const double A = acceleration;
    double F = feed;
    // A short move has no room to reach the feed, so the peak is lowered until the two ramps meet.
    // With A 500000, feed 600 and L 0.5 the ramps would need 0.72, so F becomes 500.
    if (F * F / A > L)
        F = std::sqrt(A * L);
    // Times are in minutes: Ta ends the ramp up, T starts the ramp down, T + Ta is the end. With A
    // 500000, F 1000 and L 6, Ta is 0.002 and T is 0.006; each ramp covers 1 unit and the cruise
    // 4, so sA is 1/6 and sD is 5/6.
    const double Ta = F / A;
    const double T = L / F;
    const double kA = 0.5 * A / L;
    const double sA = F * F / (2 * A * L);
    const double kC = F / L;
    const double sD = (F * F / (2 * A) + F * (T - Ta)) / L;

    const ServoLoopSection realtime(context_.servoRealtime, context_.clock, LoopTiming::Watched);
    const double rate = timer_->ticksPerSecond();
    const auto period = static_cast<std::int64_t>(std::trunc(rate / servoRate));
    MoveTimer timer{false};
    const std::int64_t t0 = timer.ticks(dcboard::readTimer(context_.ports, true));
    std::int64_t deadline = t0 + period;
    timer.lastChange = millisecondsNow();
    zeroDacs();

    Loop loops[3];
    double s = 0.0;
    while (s < 1.0) {
        readAllCounts();
        const std::uint16_t raw = dcboard::readTimer(context_.ports, true);
        // Has to come before ticks, which overwrites previous with this value.
        if (raw != timer.previous) {
            timer.lastChange = millisecondsNow();
        } else if (millisecondsNow() - timer.lastChange > kTimerStallMilliseconds) {
            zeroDacs();
            context_.fault.set(dcboard::kTimerStopped);
            return 1;
        }
        const std::int64_t now = timer.ticks(raw);
        if (now > deadline) {
            // Taken from the deadline and not from now, so a late pass still commands the next
            // point of the profile and missed steps are made up one per pass.
            const double t = static_cast<double>(deadline - t0) / rate / 60.0;
            if (t < Ta) {
                s = kA * t * t;
            } else if (t < T) {
                s = kC * (t - Ta) + sA;
            } else if (t < T + Ta) {
                const double tau = t - T;
                s = kC * tau + sD - kA * tau * tau;
            } else {
                s = 1.0;
            }
            s = std::min(s, 1.0);
            for (int axis = 0; axis < 3; ++axis)
                servoStep(axis, start[axis] + d[axis] * s, loops[axis]);
            deadline += period;
        }
        if (!servoPassSafe({loops[0].prevErr, loops[1].prevErr, loops[2].prevErr}, true))
            return 1;
    }

    zeroDacs();
    holdPosition[0] = GetX();
    holdPosition[1] = GetY();
    holdPosition[2] = GetZ();
    return checkEnd(requested, 1.0) ? 0 : 1;
}

// Turns a radius vector about the centre by a fixed angle per servo step while Z runs evenly from
// cz to endZ. Angles are in radians. There is no ramp: the arc starts and ends at full feed.
int DcServoAxes::MoveArc(double cx, double cy, double cz, double startAngle, double endAngle,
                         double radius, double feed, double endZ)
{
    // The feed runs along the path: a helix shares it between the turn and the rise.
    const double turn = std::abs(endAngle - startAngle) * radius;
    const double rise = endZ - cz;
    const double length = std::hypot(turn, rise);
    // With turn 40, rise 30 and feed 100 the path is 50 long: the turn gets 80 and Z gets 60. The
    // flat case also avoids 0/0 when the length is zero.
    const double turnFeed = rise == 0.0 ? feed : feed * (turn / length);
    // The start velocity in DAC senses (Y counts run against the Y coordinate).
    double v[3] = {std::sin(startAngle) * turnFeed, std::cos(startAngle) * turnFeed, 0.0};
    // The values above suit a falling angle. At start angle 0 with a rising one, Y must grow,
    // which takes a negative DAC command, so the sign is turned. Z is set afterwards and keeps its
    // own sign.
    if (endAngle > startAngle) {
        for (double &component : v)
            component = -component;
    }
    if (rise != 0.0)
        v[2] = kCoordinateSense[2] * feed * (rise / length);
    const double end[3] = {cx + radius * std::cos(endAngle), cy + radius * std::sin(endAngle),
                           endZ};
    bool atEnd = true;
    for (int axis = 0; axis < 3; ++axis)
        atEnd = readCounts(axis) == toCounts(axis, end[axis]) && atEnd;
    if (atEnd)
        return 0;
    if (!timerUsable() || !profileUsable(feed, 1.0))
        return 1;

    Loop loops[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Starts the loop from an output matched to the feed, as servoStep adds to prevOut; from
        // zero the axis would lag until the error had built the output up.
        loops[axis].prevOut = dcboard::clampDac(feedForwardGain[axis] * v[axis]);
        writeDac(axis, loops[axis].prevOut);
    }

    // Steps of a millisecond; an arc of more than a year's steps is no arc the mill can cut.
    const auto steps = static_cast<std::int64_t>(
        std::clamp(std::trunc(length * 60.0 / feed * servoRate + 1), 1.0, kMostArcSteps));
    // Length 50 at feed 100 takes 30 seconds, so a servoRate of 1000 gives 30001 steps.
    const double delta = (endAngle - startAngle) / static_cast<double>(steps);
    const double cosDelta = std::cos(delta);
    const double sinDelta = std::sin(delta);
    double px = radius * std::cos(startAngle);
    double py = radius * std::sin(startAngle);

    const ServoLoopSection realtime(context_.servoRealtime, context_.clock, LoopTiming::Watched);
    const double rate = timer_->ticksPerSecond();
    const auto period = static_cast<std::int64_t>(std::trunc(rate / servoRate));
    MoveTimer timer{true};
    std::int64_t deadline = timer.ticks(dcboard::readTimer(context_.ports, true)) + period;
    timer.lastChange = millisecondsNow();

    std::int64_t done = 0;
    while (done < steps) {
        readAllCounts();
        const std::uint16_t raw = dcboard::readTimer(context_.ports, true);
        if (raw != timer.previous) {
            timer.lastChange = millisecondsNow();
        } else if (millisecondsNow() - timer.lastChange > kTimerStallMilliseconds) {
            zeroDacs();
            context_.fault.set(dcboard::kTimerStopped);
            return 1;
        }
        if (timer.ticks(raw) > deadline) {
            // Both new values need the old px and py, so neither is stored until both are known.
            const double nx = cosDelta * px - sinDelta * py;
            const double ny = sinDelta * px + cosDelta * py;
            px = nx;
            py = ny;
            servoStep(0, toCounts(0, cx + px), loops[0]);
            servoStep(1, toCounts(1, cy + py), loops[1]);
            ++done;
            // done is counted up first, so the last step has swept at 1 and commands Z to endZ
            // itself.
            const double swept = static_cast<double>(done) / static_cast<double>(steps);
            servoStep(2, toCounts(2, std::lerp(cz, endZ, swept)), loops[2]);
            deadline += period;
        }
        if (!servoPassSafe({loops[0].prevErr, loops[1].prevErr, loops[2].prevErr}, true))
            return 1;
    }

    zeroDacs();
    GetX();
    GetY();
    GetZ();
    // The drives were cut at full feed; the end may be off by 20 units, against 1 for MoveTo.
    return checkEnd(end, 20.0) ? 0 : 1;
}

// Outputs go to zero before the counters are read, and holdPosition becomes the place where the
// axes are then found, so no old target is kept.
void DcServoAxes::Stop()
{
    zeroDacs();
    for (int axis = 0; axis < 3; ++axis) {
        jogLevel[axis] = 0;
        holdPosition[axis] = readPosition(axis);
    }
}

void DcServoAxes::ClearCounters()
{
    context_.ports.writeByte(0x314, 0);
    context_.ports.writeByte(0x318, 0);
    context_.ports.writeByte(0x31C, 0);
    // The tracking has to go with the hardware counters: a lastRawCount left at -32768 and a fresh
    // 0 would look like a wrap and shift the axis by 65536 counts.
    for (int axis = 0; axis < 3; ++axis) {
        countOffset[axis] = 0;
        lastRawCount[axis] = 0;
        origin[axis] = 0;
        position[axis] = 0;
    }
    for (int axis = 0; axis < 3; ++axis)
        holdPosition[axis] = readPosition(axis);
    homed = 0;
}

} // namespace ruvize
