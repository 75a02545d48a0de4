#pragma once

#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "machine/machine.h"
#include "machine/machine_fault.h"
#include "machine/sim/simulated_board.h"
#include "machine/standard_dc_interface.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ruvize::testing {

inline constexpr const char *kRx20Mill =
    "Standard DC control,RX20 Axes,RX20 Spindle,None,None,Standard M codes";

// The RX20 mill on the simulated board in virtual time, with its own empty settings directory.
class SimMill : public ::testing::Test {
public:
    explicit SimMill(PlantParameters parameters = PlantParameters::forRx20())
    {
        board = std::make_unique<SimulatedBoard>(clock, parameters);
        machine = std::make_unique<Machine>(clock, *board, messages, settings);
    }

    // Installs the selection and resets the interface (measuring the timer).
    void assemble(const std::string &selection = kRx20Mill)
    {
        machine->configure(splitSelection(selection));
        ASSERT_EQ(interface().Reset(), 1);
    }
    // Assembles, then homes the axes without a fault.
    void assembleHomed()
    {
        assemble();
        ASSERT_EQ(axes().Home(), 0) << faultText();
        ASSERT_FALSE(fault().pending());
    }

    StandardDcInterface &interface()
    {
        return dynamic_cast<StandardDcInterface &>(machine->components().interface());
    }
    DcServoAxes &axes() { return dynamic_cast<DcServoAxes &>(machine->components().axes()); }
    DcSpindle &spindle() { return dynamic_cast<DcSpindle &>(machine->components().spindle()); }
    MachineFault &fault() { return machine->fault(); }
    std::string faultText() { return fault().pending() ? fault().text() : ""; }
    AxisPlant &plant(PlantAxis axis) { return board->axis(axis); }
    std::int64_t now() const { return clock.now(); }
    // Lets virtual time pass while the plant is watched (nothing services the axes).
    void idle(std::int64_t microseconds)
    {
        clock.advance(microseconds);
        board->catchUp();
    }

    TempDir dir;
    Settings settings{dir.path().string()};
    VirtualClock clock{1};
    ScriptedMessageBoxes messages;
    std::unique_ptr<SimulatedBoard> board;
    std::unique_ptr<Machine> machine;
};

} // namespace ruvize::testing
