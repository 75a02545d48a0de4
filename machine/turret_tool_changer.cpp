#include "machine/turret_tool_changer.h"
#include "machine/interface_component.h"

#include "machine/axes_component.h"
#include "machine/component_setup.h"
#include "machine/last_tool_file.h"
#include "machine/machine_drives.h"
#include "machine/machine_fault.h"
#include "machine/servo_realtime.h"
#include "machine/spindle_component.h"
#include "platform/clock.h"
#include "platform/port_io.h"

namespace ruvize {
namespace {

constexpr std::uint16_t kArmTurretSensors = 0x341;
constexpr std::uint8_t kTurretIndexing = 0x20;
constexpr std::uint8_t kArmOutSensor = 0x08;
constexpr std::uint8_t kArmInSensor = 0x10;
constexpr std::uint16_t kClampSensors = 0x342;
constexpr std::uint8_t kGrabIncomplete = 0x02;
constexpr std::uint8_t kReleaseIncomplete = 0x01;

constexpr int kArmBit = 0x08;
constexpr int kClampBit = 0x10;
constexpr int kSpindleDriveBit = 0x20;

// Fixed by the turret's mechanics, not a setting.
constexpr std::int32_t kIndexMilliseconds = 20000;
constexpr std::int32_t kIndexSettle = 100;
constexpr std::int32_t kSettleAfterMove = 500;
// A sensor counts as reached after this many zero readings in a row.
constexpr int kSettledReadings = 7;

enum class SensorWait { Settled, EmergencyStop, TimedOut };

} // namespace

TurretToolChanger::TurretToolChanger(MachineContext &context)
    : ToolChangerComponent(context), lastToolPath(kLastToolFile)
{
    LoadSettings();
}

TuningTable TurretToolChanger::tuningTable()
{
    using namespace tuningrange;
    // Each label names what its key times: Grab waits with "timeout2", Release with "timeout3".
    return {
        {"toolz1", clampHeight, -84.85, kToolChangeHeight, {101, "Disc height"}},
        {"toolz2", clearHeight, -1, kToolChangeHeight, {102, "Clearance height"}},
        {"zfeed", zFeed, 1000, kToolChangeFeed, {103, "Feed rate"}},
        {"timeout1", armTimeout, 10000, kMechanismTimeout, {104, "Arm in/out timeout"}},
        {"timeout2", grabTimeout, 10000, kMechanismTimeout, {105, "Grab timeout"}},
        {"timeout3", releaseTimeout, 10000, kMechanismTimeout, {106, "Release timeout"}},
    };
}

void TurretToolChanger::LoadSettings()
{
    loadTuning(context_, sectionName_, tuningTable());
}

void TurretToolChanger::SaveSettings()
{
    saveTuning(context_, sectionName_, tuningTable());
}

void TurretToolChanger::Setup()
{
    const TuningTable table = tuningTable();
    runComponentSetup(
        context_, tuningForm("MDCToolchangerSetup_dialog", "Toolchanger setup", 100, table),
        [this] { SaveSettings(); }, [this] { LoadSettings(); });
}

void TurretToolChanger::AttachInterface(InterfaceComponent *board)
{
    board_ = board;
    latches_ = board ? board->outputLatches() : nullptr;
}

std::int32_t TurretToolChanger::millisecondsNow()
{
    return static_cast<std::int32_t>(context_.clock.milliseconds());
}

bool TurretToolChanger::emergencyStop()
{
    return board_ && board_->CheckEmergencyStop() == 1;
}

void TurretToolChanger::writeOutputs(int value, int mask)
{
    if (latches_)
        latches_->WriteOutputs(0, value, mask);
}

std::uint8_t TurretToolChanger::readPort(std::uint16_t port)
{
    return context_.ports.readByte(port);
}

bool TurretToolChanger::waitCheckingStop(std::int32_t milliseconds)
{
    const std::int32_t start = millisecondsNow();
    while (millisecondsNow() - start < milliseconds) {
        if (emergencyStop())
            return false;
    }
    return true;
}

int TurretToolChanger::IndexTo(int position)
{
    if (position < 1 || position > 8) {
        // The three position bits would silently pick another pocket.
        context_.fault.set(kNoSuchPocket);
        return 1;
    }
    turretPosition = static_cast<std::int16_t>(position);
    if (emergencyStop())
        return 1;
    const std::int32_t start = millisecondsNow();
    writeOutputs(position - 1, 0x07);
    bool settling = false;
    std::int32_t settleStart = 0;
    for (;;) {
        const std::int32_t now = millisecondsNow();
        if (now - start > kIndexMilliseconds) {
            if (emergencyStop())
                return 1;
            context_.fault.set(kIndexTimeout);
            return 1;
        }
        // The in-position signal must stay for a while: it flickers as the pocket passes.
        if (readPort(kArmTurretSensors) & kTurretIndexing) {
            settling = false;
        } else if (!settling) {
            settling = true;
            settleStart = now;
        } else if (now - settleStart > kIndexSettle) {
            return 0;
        }
        if (emergencyStop())
            return 1;
    }
}

void TurretToolChanger::NextPosition()
{
    if (turretPosition != 0)
        IndexTo(turretPosition % 8 + 1);
}

void TurretToolChanger::PreviousPosition()
{
    if (turretPosition != 0)
        IndexTo((turretPosition + 6) % 8 + 1);
}

bool TurretToolChanger::awaitSettledSensor(std::uint8_t bit, std::int32_t timeout, bool hold)
{
    SpindleComponent &spindle = context_.drives.spindle();
    const std::int32_t start = millisecondsNow();
    int zeros = 0;
    while (millisecondsNow() - start < timeout) {
        zeros = (readPort(kArmTurretSensors) & bit) ? 0 : zeros + 1;
        if (zeros >= kSettledReadings)
            return true;
        if (emergencyStop())
            return false;
        if (hold)
            spindle.HoldPosition(0);
    }
    return false;
}

int TurretToolChanger::ArmIn()
{
    SpindleComponent &spindle = context_.drives.spindle();
    // The arm would swing into a turning tool.
    if (spindle.IsRunning() == 1)
        return 0;
    if (emergencyStop())
        return 1;
    spindle.HoldPosition(1);
    writeOutputs(0, kArmBit);
    const bool settled = awaitSettledSensor(kArmInSensor, armTimeout, true);
    int status = 0;
    if (emergencyStop()) {
        status = 1;
    } else if (!settled) {
        context_.fault.set(kArmInTimeout);
        status = 1;
    } else {
        const std::int32_t start = millisecondsNow();
        while (millisecondsNow() - start < kSettleAfterMove) {
            if (emergencyStop()) {
                status = 1;
                break;
            }
            spindle.HoldPosition(0);
        }
    }
    spindle.HoldPosition(2);
    return status;
}

int TurretToolChanger::ArmOut()
{
    if (emergencyStop())
        return 1;
    writeOutputs(kArmBit, kArmBit);
    const bool settled = awaitSettledSensor(kArmOutSensor, armTimeout, false);
    if (emergencyStop())
        return 1;
    if (!settled) {
        context_.fault.set(kArmOutTimeout);
        return 1;
    }
    return 0;
}

int TurretToolChanger::Grab()
{
    if (context_.drives.spindle().IsRunning() == 1)
        return 0;
    const std::int32_t start = millisecondsNow();
    writeOutputs(0, kClampBit);
    while ((readPort(kClampSensors) & kGrabIncomplete) && millisecondsNow() - start < grabTimeout) {
        if (emergencyStop())
            return 1;
    }
    if (emergencyStop())
        return 1;
    if (readPort(kClampSensors) & kGrabIncomplete) {
        context_.fault.set(kGrabTimeout);
        return 1;
    }
    // The tool is held: the drive goes off, which ends the orientation hold.
    writeOutputs(0, kSpindleDriveBit);
    return waitCheckingStop(kSettleAfterMove) ? 0 : 1;
}

void TurretToolChanger::Release()
{
    if (context_.drives.spindle().IsRunning() == 1)
        return;
    if (emergencyStop())
        return;
    const std::int32_t start = millisecondsNow();
    writeOutputs(kClampBit, kClampBit);
    while ((readPort(kClampSensors) & kReleaseIncomplete) &&
           millisecondsNow() - start < releaseTimeout) {
        if (emergencyStop())
            return;
    }
    if (emergencyStop())
        return;
    if (readPort(kClampSensors) & kReleaseIncomplete) {
        // The clamp is in an unknown state: nothing may go on as if the tool were free.
        writeOutputs(0, kSpindleDriveBit);
        context_.fault.set(kReleaseTimeout);
        return;
    }
    if (!waitCheckingStop(kSettleAfterMove) || emergencyStop())
        return;
    writeOutputs(0, kSpindleDriveBit);
}

int TurretToolChanger::CurrentTool()
{
    if (!toolKnown) {
        currentTool = static_cast<std::int16_t>(readLastTool(lastToolPath, 0));
        toolKnown = true;
    }
    return currentTool;
}

void TurretToolChanger::ForgetTool()
{
    toolKnown = true;
    currentTool = -1;
    // The changer has no channel for a report here, and what the spindle holds stands either
    // way; the file only carries it over to the next start.
    (void)writeLastTool(lastToolPath, currentTool);
}

bool TurretToolChanger::stepSucceeded(int status)
{
    if (!context_.fault.pending() && status != 0)
        emergencyStop(); // a step that ended on the stop chain says why
    if (!context_.fault.pending() && status == 0)
        return true;
    stopDrives();
    return false;
}

void TurretToolChanger::stopDrives()
{
    writeOutputs(0, kSpindleDriveBit);
    context_.drives.axes().Stop();
}

int TurretToolChanger::ChangeTool(int tool)
{
    const ServoLoopSection realtime(context_.servoRealtime, context_.clock,
                                    LoopTiming::PriorityOnly);
    if (tool < 1 || tool > 8) {
        context_.fault.set(kNoSuchPocket);
        return 1;
    }
    currentTool = static_cast<std::int16_t>(readLastTool(lastToolPath, 0));
    toolKnown = true;
    if (currentTool == tool)
        return 0;
    // Marks the spindle unknown while the arm works; see ForgetTool for a failed write.
    (void)writeLastTool(lastToolPath, -1);

    AxesComponent &axes = context_.drives.axes();
    SpindleComponent &spindle = context_.drives.spindle();
    // A turning spindle would make the arm and clamp steps do nothing while the change went
    // on and recorded a tool that is not in the spindle.
    if (spindle.IsRunning() == 1)
        spindle.Stop();
    auto zTo = [&](double z) { return axes.MoveTo(axes.GetX(), axes.GetY(), z, zFeed); };

    if (currentTool > 0) {
        // Put the old tool back into its own pocket.
        if (!stepSucceeded(zTo(clampHeight)) || !stepSucceeded(spindle.Orient()) ||
            !stepSucceeded(IndexTo(currentTool)) || !stepSucceeded(ArmIn()))
            return 1;
        Release();
        if (!stepSucceeded(0))
            return 1;
    }
    if (!stepSucceeded(zTo(clearHeight)))
        return 1;
    if (currentTool <= 0) {
        if (!stepSucceeded(spindle.Orient()) || !stepSucceeded(ArmIn()))
            return 1;
        Release();
        if (!stepSucceeded(0))
            return 1;
    }
    // The arm stays in under the spindle while the turret turns to the new pocket.
    if (!stepSucceeded(IndexTo(tool)) || !stepSucceeded(zTo(clampHeight)) ||
        !stepSucceeded(Grab()) || !stepSucceeded(ArmOut()))
        return 1;
    currentTool = static_cast<std::int16_t>(tool);
    // The change itself succeeded; see ForgetTool for a failed write.
    (void)writeLastTool(lastToolPath, currentTool);
    ++completedChanges_;
    return 0;
}

} // namespace ruvize
