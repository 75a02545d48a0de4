/*
 * Drives the integrated DC axis through the parallel link against a simulated motion controller
 * chip, looking at both ends: the status and position the axis reports, and the registers and busy
 * state of the chip. The fixture selects the two components together and resets the link before
 * each test. Moves block until the chip is done or their time runs out, and durations are measured
 * on the simulated clock.
 */
#include "machine/integrated_dc_axes.h"
#include "machine/parallel_interface.h"
#include "sim_mill.h"

namespace ruvize::testing {
namespace {

class IntegratedDc : public SimMill {
protected:
    void SetUp() override
    {
        machine->configure(
            splitSelection("Parallel Interface,Integrated DC control,None,None,None,None"));
        // Reset answers 1 for success, the reverse of Home and MoveTo, where 0 is success.
        ASSERT_EQ(link().Reset(), 1);
    }
    ParallelInterface &link()
    {
        return dynamic_cast<ParallelInterface &>(machine->components().interface());
    }
    IntegratedDcAxes &axis()
    {
        return dynamic_cast<IntegratedDcAxes &>(machine->components().axes());
    }
};

TEST_F(IntegratedDc, RegistersGoThroughTheLink)
{
    link().WriteRegister(0x26, 0x5A);
    EXPECT_EQ(board->motionController().reg(0x26), 0x5A);
    EXPECT_EQ(link().ReadRegister(0x26), 0x5A);
    // The initial programming of the chip.
    EXPECT_EQ(board->motionController().reg(0x05), 0);
    EXPECT_EQ(link().CheckEmergencyStop(), 0);
    EXPECT_EQ(link().CheckLimitSwitches(1, 1, 1), 0);
}

TEST_F(IntegratedDc, AMoveTheChipNeverFinishesTimesOutAndStops)
{
    ASSERT_EQ(axis().Home(), 0);
    board->motionController().stall(true);
    const std::int64_t start = now();
    // 10 units at 200 units per minute take 3 s: it is given twice that and 5 s.
    EXPECT_EQ(axis().MoveTo(-10, 0, 0, 200), 1);
    EXPECT_STREQ(fault().text(), IntegratedDcAxes::kMoveTimeout);
    EXPECT_GT(now() - start, 11000000);
    EXPECT_LT(now() - start, 11500000);
    // Reporting the timeout is not enough: the chip must have been told to stop, or it would go on
    // with the move.
    EXPECT_FALSE(board->motionController().busy());
}

TEST_F(IntegratedDc, MovesHomesAndReportsTheAxis)
{
    EXPECT_EQ(axis().IsHomed(), 0);
    EXPECT_EQ(axis().Home(), 0);
    EXPECT_EQ(axis().IsHomed(), 1);
    EXPECT_EQ(axis().MoveTo(12.5, 3, 4, 200), 0);
    EXPECT_FALSE(board->motionController().busy());
    EXPECT_DOUBLE_EQ(axis().GetX(), 12.5);
    // Only X is driven: the 3 and 4 asked for Y and Z are ignored without an error, and both read
    // 0.
    EXPECT_EQ(axis().GetY(), 0.0);
    EXPECT_EQ(axis().GetZ(), 0.0);
    EXPECT_EQ(axis().MoveTo(-3, 0, 0, 100), 0);
    EXPECT_DOUBLE_EQ(axis().GetX(), -3.0);
    EXPECT_GT(axis().rapidFeedRate, 0.0);
}

TEST_F(IntegratedDc, ALargeFeedStillMovesAtTheFastestRate)
{
    // 256 would reach the chip as velocity 0 and the move would never end.
    const std::int64_t start = now();
    EXPECT_EQ(axis().MoveTo(10, 0, 0, 256), 0);
    // The feed is held at 255, the largest value that fits in eight bits.
    EXPECT_EQ(board->motionController().reg(0x28), 255);
    EXPECT_DOUBLE_EQ(axis().GetX(), 10.0);
    // 10 mm at 255 mm/min.
    EXPECT_NEAR(static_cast<double>(now() - start) / 1e6, 10.0 / 255 * 60, 0.05);
}

TEST_F(IntegratedDc, TheMessagePumpRunsWhileTheChipMoves)
{
    int pumped = 0;
    // MoveTo does not return until the move ends, so the pump has to be called from inside its
    // wait.
    axis().setMessagePump([&] { ++pumped; });
    EXPECT_EQ(axis().MoveTo(20, 0, 0, 50), 0);
    EXPECT_GT(pumped, 0);
}

TEST_F(IntegratedDc, JoggingRunsTheVelocityMode)
{
    axis().Home();
    axis().JogX(2);
    EXPECT_EQ(board->motionController().reg(0x3C), 16);
    idle(100000);
    EXPECT_GT(axis().GetX(), 1.0);
    axis().JogX(0);
    // Read straight after the stop and compared exactly 100 ms later, so any coasting after
    // JogX(0) fails the test.
    const double stopped = axis().GetX();
    idle(100000);
    EXPECT_DOUBLE_EQ(axis().GetX(), stopped);
}

} // namespace
} // namespace ruvize::testing
