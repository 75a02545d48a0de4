/*
 * Stands in for absent hardware with stubs that report no trouble and keep just enough state for
 * the read-outs to change. The jog calls only store a level and UpdateJog applies it, so a caller
 * has to keep calling UpdateJog to see movement. Each AttachInterface ignores its argument, so
 * these components work the same beside any board.
 */
#pragma once

#include "machine/axes_component.h"
#include "machine/interface_component.h"
#include "machine/mcode_component.h"
#include "machine/pendant_component.h"
#include "machine/spindle_component.h"
#include "machine/tool_changer_component.h"

namespace ruvize {

// The "None" choice of every slot: a machine without that hardware. With all six a program
// runs in simulation, and the axes report each commanded end point at once.

class NullInterface final : public InterfaceComponent {
public:
    using InterfaceComponent::InterfaceComponent;
    // For Initialise and Reset 1 means ready, whereas in the two checks below 1 would mean a stop
    // or a hit switch, hence the 0.
    int Initialise() override { return 1; }
    int Reset() override { return 1; }
    int CheckEmergencyStop() override { return 0; }
    int CheckLimitSwitches(int, int, int) override { return 0; }
    void Poll() override {}
};

class NullAxes final : public AxesComponent {
public:
    explicit NullAxes(MachineContext &context);
    int Home() override;
    void JogX(double level) override { jog_[0] = level; }
    void JogY(double level) override { jog_[1] = level; }
    void JogZ(double level) override { jog_[2] = level; }
    int MoveTo(double x, double y, double z, double feed) override;
    int MoveArc(double, double, double, double, double, double, double, double) override
    {
        return 0;
    }
    double GetX() override { return position_[0]; }
    double GetY() override { return position_[1]; }
    double GetZ() override { return position_[2]; }
    int IsHomed() override { return homed_ ? 1 : 0; }
    void UpdateJog() override;
    void Stop() override {}
    void AttachInterface(InterfaceComponent *) override {}

private:
    double position_[3] = {0.0, 0.0, 0.0};
    // Distance per UpdateJog call, not per second: a level of 0.5 moves the axis by 2.0 in four
    // calls. A level of 0 ends the movement.
    double jog_[3] = {0.0, 0.0, 0.0};
    // Set by Home and not cleared again, so it lasts until the configuration replaces this object.
    bool homed_ = false;
};

class NullSpindle final : public SpindleComponent {
public:
    using SpindleComponent::SpindleComponent;
    void Jog(double speed) override { speed_ = speed; }
    double MeasureSpeed(double) override { return accumulated_; }
    int SetSpeed(double) override { return 0; }
    void Stop() override;
    int Reverse() override { return 0; }
    void UpdateJog() override { accumulated_ += speed_; }
    void AttachInterface(InterfaceComponent *) override {}

private:
    double speed_ = 0.0;
    // Running sum of speed_, one addition per UpdateJog: after Jog(5) and three updates
    // MeasureSpeed returns 15, whatever its argument. Stop clears both fields.
    double accumulated_ = 0.0;
};

class NullPendant final : public PendantComponent {
public:
    using PendantComponent::PendantComponent;
    // The buttons are read as bits, so 0 means that none is pressed.
    int ReadButtons() override { return 0; }
    void AttachInterface(InterfaceComponent *) override {}
};

class NullToolChanger final : public ToolChangerComponent {
public:
    using ToolChangerComponent::ToolChangerComponent;
    int Initialise() override;
    // Ignored until Initialise has run, as a changer that does not know its tool would be.
    int ChangeTool(int tool) override;
    int CurrentTool() override { return current_; }
    void Stop() override {}
    void AttachInterface(InterfaceComponent *) override {}

private:
    int current_ = 0;
};

class NullMCodes final : public MCodeComponent {
public:
    using MCodeComponent::MCodeComponent;
    void DoMCode(int) override {}
    void AttachInterface(InterfaceComponent *) override {}
};

} // namespace ruvize
