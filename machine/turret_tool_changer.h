#pragma once

#include "machine/interface_component.h"
#include "machine/tool_changer_component.h"
#include "machine/tuned_settings.h"

#include <cstdint>
#include <string>

namespace ruvize {

// "Standard stepper control turret": an eight-pocket turret on a swinging arm, on the
// Standard DC board. The spindle is oriented and held at its index mark while the arm swings
// in under it; the clamp releases the old tool into its pocket, Z rises clear, the turret
// indexes to the new pocket, Z comes down and the clamp grabs. The tool in the spindle is kept
// in "lasttool.par" so that it survives a restart; during a change the file says -1.
class TurretToolChanger final : public ToolChangerComponent {
public:
    explicit TurretToolChanger(MachineContext &context);

    int Initialise() override { return IndexTo(1); }
    int ChangeTool(int tool) override;
    // Before the first change, the tool the file kept from the last run.
    int CurrentTool() override;
    void NextPosition() override;
    void PreviousPosition() override;
    void Stop() override {}
    int ArmIn() override;
    int ArmOut() override;
    int Grab() override;
    void Release() override;
    void ForgetTool() override;
    int IndexTo(int position) override;
    void AttachInterface(InterfaceComponent *board) override;
    int IsAutomatic() override { return 1; }
    void setLastToolFile(const std::string &path) override { lastToolPath = path; }
    int completedChanges() const override { return completedChanges_; }
    void Setup() override;

    // Reads section "MDCToolchanger"; missing keys give the defaults.
    void LoadSettings();
    // Writes every key of the section ("%.6lf") in one write.
    void SaveSettings();
    // Every tuned value of the changer, bound to its member, in the order it is read.
    TuningTable tuningTable();
    const std::string &sectionName() const { return sectionName_; }

    std::int16_t armTimeout = 10000;     // ms, "timeout1"
    std::int16_t grabTimeout = 10000;    // ms, "timeout2"
    std::int16_t releaseTimeout = 10000; // ms, "timeout3"
    double clampHeight = -84.85;         // Z where the spindle meets a tool in the turret
    double clearHeight = -1.0;           // Z where the spindle is clear of the turret
    double zFeed = 1000;                 // feed of the tool-change Z moves
    std::int16_t currentTool = 0;        // -1 unknown, 0 none, 1..8
    std::int16_t turretPosition = 0;     // last commanded pocket 1..8; 0 never indexed
    // Where the tool in the spindle is kept (the working directory's file by default).
    std::string lastToolPath;
    // The file has been read, or the tool set since construction.
    bool toolKnown = false;

    static constexpr const char *kIndexTimeout = "Timeout waiting for tool to be indexed.";
    static constexpr const char *kArmInTimeout = "Timeout waiting for arm to go in.";
    static constexpr const char *kArmOutTimeout = "Timeout waiting for arm to go out.";
    static constexpr const char *kGrabTimeout = "Timeout waiting for grab to complete.";
    static constexpr const char *kReleaseTimeout = "Timeout waiting for release to complete.";
    static constexpr const char *kNoSuchPocket = "The turret holds tools 1 to 8 only.";

private:
    // One step of a change: true when it went through without a fault.
    bool stepSucceeded(int status);
    // Leaves a failed change with the drives off and Z where it stopped.
    void stopDrives();
    bool emergencyStop();
    void writeOutputs(int value, int mask);
    std::uint8_t readPort(std::uint16_t port);
    // Waits the time out, false when the emergency stop ended the wait.
    bool waitCheckingStop(std::int32_t milliseconds);
    // Polls until the sensor bit reads 0 seven times in a row, or the time has run out.
    bool awaitSettledSensor(std::uint8_t bit, std::int32_t timeout, bool holdSpindle);
    std::int32_t millisecondsNow();

    std::string sectionName_ = "MDCToolchanger";
    InterfaceComponent *board_ = nullptr;
    OutputLatches *latches_ = nullptr;
    int completedChanges_ = 0;
};

} // namespace ruvize
