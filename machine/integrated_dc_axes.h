#pragma once

#include "machine/axes_component.h"
#include "machine/interface_component.h"

#include <cstdint>
#include <functional>

namespace ruvize {

// "Integrated DC control": one axis (X) run by the motion-controller chip behind the Parallel
// Interface. The chip runs the move; the program only waits for its busy flag.
class IntegratedDcAxes final : public AxesComponent {
public:
    explicit IntegratedDcAxes(MachineContext &context);

    int Home() override;
    void JogX(double level) override;
    void JogY(double) override {}
    void JogZ(double) override {}
    int MoveTo(double x, double y, double z, double feed) override;
    int MoveArc(double, double, double, double, double, double, double, double) override
    {
        return 0;
    }
    double GetX() override;
    double GetY() override { return 0.0; }
    double GetZ() override { return z_; }
    int IsHomed() override { return homed_; }
    void UpdateJog() override {}
    void Stop() override {}
    void AttachInterface(InterfaceComponent *board) override;
    void setMessagePump(std::function<void()> pump) override { pump_ = std::move(pump); }

    // The chip's velocity register takes one byte.
    static constexpr double kFastestFeed = 255.0;
    static constexpr const char *kNoLink =
        "The Integrated DC control axis needs the Parallel Interface: no move is made.";
    static constexpr const char *kMoveTimeout =
        "The X axis did not reach its target in time: the move is stopped.";

private:
    void write(int reg, int value);
    // False, with the fault set, on a board without the link to the chip.
    bool linked();
    // The link to the chip; none on a board without one, and then nothing reaches the chip.
    RegisterLink *board_ = nullptr;
    InterfaceComponent *anyBoard_ = nullptr;
    std::int16_t homed_ = 0;
    std::int16_t scale_ = 1024;
    double z_ = 0.0;
    std::function<void()> pump_;
};

} // namespace ruvize
