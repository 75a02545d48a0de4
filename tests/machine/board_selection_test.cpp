/*
 * Opens machine boards, from the stored settings or from given names, and checks which ports come
 * back and whether a simulated mill stands behind them. The opened board owns the ports, and its
 * pointer to the simulated mill is null when real ports are in use. A Machine works on these ports
 * by reference, so the board must outlive it.
 */
#include "machine/board_selection.h"
#include "machine/machine.h"
#include "machine/machine_fault.h"
#include "machine/sim/simulated_board.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

class BoardSelection : public ::testing::Test {
protected:
    // Must stay ahead of settings, which takes its path: members are initialised in the order of
    // declaration.
    TempDir dir;
    Settings settings{dir.path().string()};
    VirtualClock clock;
};

TEST_F(BoardSelection, TheSimulatedBoardIsTheDefault)
{
    const OpenedBoard opened = openMachineBoard(clock, settings);
    ASSERT_NE(opened.ports, nullptr);
    EXPECT_EQ(opened.simulated, opened.ports.get());
    EXPECT_TRUE(opened.message.empty());
    // The board answers: all switches free, stop chain closed.
    EXPECT_EQ(opened.ports->readByte(0x344), 0xE0);
}

TEST_F(BoardSelection, TheStoredMillChoosesThePlant)
{
    // The fixture has already built settings at this point, so the test relies on the file being
    // read when the board is opened.
    dir.write("zezerizo.ini", "[MachineConfiguration]\n"
                              "Current=Standard DC control,RX60 Axes,RX60 Spindle,None,None,None\n"
                              "Board=Simulated\n");
    const OpenedBoard opened = openMachineBoard(clock, settings);
    ASSERT_NE(opened.simulated, nullptr);
    EXPECT_EQ(opened.simulated->axis(PlantAxis::X).parameters().countsPerUnit, 2867.2);
}

// RX20 -> RX60 in Configure: the RX60 axes must find the RX60 mill behind the board, or their
// counts per millimetre make every move stop short (X stuck near -51.8 for -60).
TEST_F(BoardSelection, ConfigureFitsTheSimulatedMillToTheNewAxes)
{
    OpenedBoard opened = openMachineBoard(clock, settings);
    ASSERT_NE(opened.simulated, nullptr);
    ScriptedMessageBoxes messages;
    Machine machine(clock, *opened.ports, messages, settings);
    machine.configure(splitSelection("Standard DC control,RX20 Axes,RX20 Spindle,None,None,None"));
    MachineConfiguration &slots = machine.components();
    ASSERT_EQ(slots.interface().Reset(), 1);
    ASSERT_EQ(slots.axes().Home(), 0);

    machine.configure(splitSelection("Standard DC control,RX60 Axes,RX60 Spindle,None,None,None"));
    // Configuring the machine exchanges its components, not the mill behind the ports, so the mill
    // is fitted in a step of its own. Reset and homing are then repeated for the new axes before
    // the move.
    fitSimulatedMill(opened, "RX60 Axes", "RX60 Spindle");
    EXPECT_EQ(opened.simulated->axis(PlantAxis::X).parameters().countsPerUnit, 2867.2);
    ASSERT_EQ(slots.interface().Reset(), 1);
    ASSERT_EQ(slots.axes().Home(), 0);
    EXPECT_EQ(slots.axes().MoveTo(-60, -20, -84.85, 1000), 0)
        << (machine.fault().pending() ? machine.fault().text() : "");
    // The position is read from the simulated mill itself, so a mismatch in counts per millimetre
    // shows here.
    EXPECT_NEAR(opened.simulated->axis(PlantAxis::X).position(), -60, 0.05);
    EXPECT_NEAR(opened.simulated->axis(PlantAxis::Z).position(), -84.85, 0.05);
}

TEST_F(BoardSelection, HardwareWithoutTheRightFallsBackWithAMessage)
{
    const OpenedBoard opened = openMachineBoard(clock, "hardware", "RX20 Axes", "RX20 Spindle");
    ASSERT_NE(opened.ports, nullptr);
    // A null pointer means that the real ports were opened, so there is no fallback to check.
    if (!opened.simulated)
        GTEST_SKIP() << "this process may use the I/O ports";
    EXPECT_NE(opened.message.find("right to use the I/O ports"), std::string::npos)
        << opened.message;
    EXPECT_NE(opened.message.find("simulated machine is used"), std::string::npos);
}

} // namespace
} // namespace ruvize::testing
