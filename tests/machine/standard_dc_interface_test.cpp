/*
 * Runs the DC interface inside an assembled machine and checks its effects on the simulated
 * board's latches, DACs and switches. Tests that need a ready machine call assemble, which
 * configures and resets it; those that study the first initialisation, a dead timer or another
 * interface call configure themselves. Faults reach the tests through the machine's shared fault
 * object.
 */
#include "machine/integrated_dc_axes.h"
#include "sim_mill.h"

namespace ruvize::testing {
namespace {

class StandardDcInterfaceTest : public SimMill {};

// One call of CheckLimitSwitches: the switches held on the board, the axes asked about, the return
// value and the fault text. A null message means that no fault may be pending.
struct LimitCase {
    bool xActive, yActive, zActive;
    int checkX, checkY, checkZ;
    int expected;
    const char *message;
};

TEST_F(StandardDcInterfaceTest, LimitSwitchesAreTestedInOrderXYZAndOnlyWhereAsked)
{
    // The first row holds X and Y but asks only about Z, so nothing is reported. In the fifth all
    // three are held, but X is not asked about and Y is reported.
    const LimitCase cases[] = {
        {true, true, false, 0, 0, 1, 0, nullptr},
        {true, false, true, 1, 1, 1, 1, StandardDcInterface::kXLimit},
        {false, true, true, 1, 1, 1, 1, StandardDcInterface::kYLimit},
        {false, false, true, 1, 1, 1, 1, StandardDcInterface::kZLimit},
        {true, true, true, 0, 1, 1, 1, StandardDcInterface::kYLimit},
        {false, false, false, 1, 1, 1, 0, nullptr},
    };
    assemble();
    for (const LimitCase &c : cases) {
        // Keeps the message of one row from being taken for the result of the next.
        fault().clear();
        board->holdLimitSwitch(PlantAxis::X, c.xActive);
        board->holdLimitSwitch(PlantAxis::Y, c.yActive);
        board->holdLimitSwitch(PlantAxis::Z, c.zActive);
        EXPECT_EQ(interface().CheckLimitSwitches(c.checkX, c.checkY, c.checkZ), c.expected);
        if (c.message)
            EXPECT_STREQ(fault().text(), c.message);
        else
            EXPECT_FALSE(fault().pending());
    }
}

TEST_F(StandardDcInterfaceTest, WriteOutputsKeepsTheBitsOutsideTheMask)
{
    assemble();
    interface().WriteOutputs(0, 0x40, 0x40);
    // Initialise leaves 0x08 in latch 0, so the first write makes it 0x48 and this one, clearing
    // only bit 3, leaves 0x40.
    interface().WriteOutputs(0, 0, 0x08);
    EXPECT_EQ(interface().outputShadow(0), 0x40);
    EXPECT_EQ(board->latch(0), 0x40);

    interface().WriteOutputs(2, 0x10, 0x10);
    EXPECT_TRUE(board->coolantOn());
    interface().WriteOutputs(2, 0, 0x10);
    EXPECT_FALSE(board->coolantOn());

    // Only latches 0 to 2 exist.
    interface().WriteOutputs(3, 0xFF, 0xFFFF);
    interface().WriteOutputs(-1, 0xFF, 0xFFFF);
    EXPECT_EQ(board->latch(0), 0x40);
    EXPECT_EQ(board->latch(2), 0x00);
}

TEST_F(StandardDcInterfaceTest, InitialiseMeasuresTheTimerOverHalfASecond)
{
    // Only configures, because assemble would already have run the measurement that is timed here.
    machine->configure(splitSelection(kRx20Mill));
    const std::int64_t before = now();
    EXPECT_EQ(interface().Initialise(), 1);
    EXPECT_GE(now() - before, 500000);
    const double plantRate = PlantParameters::forRx20().timerTicksPerSecond;
    EXPECT_NEAR(interface().timerRate, plantRate, plantRate * 0.001);
    // Arm out, everything else off; coolant off.
    EXPECT_EQ(board->latch(0), 0x08);
    EXPECT_EQ(board->latch(2), 0x00);
}

TEST_F(StandardDcInterfaceTest, ResetInitialisesOnlyOnce)
{
    machine->configure(splitSelection(kRx20Mill));
    EXPECT_EQ(interface().Reset(), 1);
    EXPECT_TRUE(interface().initialised());
    interface().WriteOutputs(0, 0x40, 0x40);
    const std::int64_t before = now();
    EXPECT_EQ(interface().Reset(), 1);
    // Initialise alone takes at least 500000 µs, so a second Reset below 100000 µs cannot have
    // repeated it. The latch confirms this: 0x08 from Initialise plus the 0x40 written in between.
    EXPECT_LT(now() - before, 100000);
    // The shadows persist across Reset; only Initialise rewrites them.
    EXPECT_EQ(board->latch(0), 0x48);
}

TEST_F(StandardDcInterfaceTest, AStoppedTimerFailsInitialiseAndMovesReportIt)
{
    // The timer has to stop before the first Reset, which measures it. assemble cannot be used
    // here, as it asserts that Reset returns 1.
    board->stopTimer(true);
    machine->configure(splitSelection(kRx20Mill));
    EXPECT_EQ(interface().Reset(), 0);
    EXPECT_LE(interface().timerRate, 0.0);
    EXPECT_EQ(axes().MoveTo(-5, -5, -5, 1000), 1);
    EXPECT_STREQ(fault().text(), DcServoAxes::kNoTimer);
    EXPECT_EQ(board->dacCommand(1), 0);
}

TEST_F(StandardDcInterfaceTest, EmergencyStopStopsEverythingAndSetsTheMessage)
{
    assemble();
    spindle().Jog(1);
    // Gives the jog 0.2 s of virtual time, calling UpdateJog after each millisecond. The spindle
    // DAC must be non-zero before the stop, or finding it at 0 afterwards would prove nothing.
    for (int i = 0; i < 200; ++i) {
        idle(1000);
        spindle().UpdateJog();
    }
    ASSERT_NE(board->dacCommand(0), 0);
    EXPECT_EQ(interface().CheckEmergencyStop(), 0);
    board->setEmergencyStopOpen(true);
    EXPECT_EQ(interface().CheckEmergencyStop(), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(StandardDcInterfaceTest, ResetClearsTheCountersOfTheDcAxes)
{
    assembleHomed();
    // Moves away from zero first, so that the zero positions after Reset show that the counters
    // were cleared. The homed state goes with them, since positions no longer refer to the home
    // point.
    ASSERT_EQ(axes().MoveTo(-20, -10, -5, 2000), 0);
    ASSERT_EQ(axes().IsHomed(), 1);
    EXPECT_EQ(interface().Reset(), 1);
    EXPECT_EQ(axes().IsHomed(), 0);
    EXPECT_NEAR(axes().GetX(), 0.0, 0.01);
    EXPECT_NEAR(axes().GetY(), 0.0, 0.01);
}

TEST_F(StandardDcInterfaceTest, ResetWithOtherAxesSkipsTheCounters)
{
    assemble("Standard DC control,Integrated DC control,RX20 Spindle,None,None,None");
    EXPECT_EQ(interface().Reset(), 1);
    // Proves that the integrated axes were really installed, so that Reset succeeded with axes of
    // another type.
    EXPECT_NE(dynamic_cast<IntegratedDcAxes *>(&machine->components().axes()), nullptr);
}

TEST_F(StandardDcInterfaceTest, OutputsAreIgnoredWithAnotherInterface)
{
    machine->configure(
        splitSelection("Parallel Interface,RX20 Axes,RX20 Spindle,None,None,Standard M codes"));
    // Goes through components() because the fixture's interface() casts to StandardDcInterface by
    // reference and would throw std::bad_cast here.
    EXPECT_EQ(machine->components().interface().Reset(), 1);
    // M8 switches coolant on, yet the board's output must stay off.
    machine->components().mCodes().DoMCode(8);
    spindle().Jog(1);
    spindle().Jog(0);
    EXPECT_FALSE(board->coolantOn());
    EXPECT_FALSE(board->spindleEnabled());
}

} // namespace
} // namespace ruvize::testing
