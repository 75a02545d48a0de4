/*
 * Checks the DC spindle component against a simulated board, from speed regulation to orienting
 * and every early ending. Each test calls assemble() first, then compares two sides: what the
 * component reports (command, return value, fault text) and what the board shows (plant rpm, DAC
 * channel 0, drive enable). SetSpeed, Reverse and Orient return 0 on success and 1 with the reason
 * in fault(). Times from now() and idle() are simulated microseconds, so a bound of 30000000 means
 * 30 s.
 */
#include "sim_mill.h"

#include <cmath>

namespace ruvize::testing {
namespace {

class Spindle : public SimMill {
protected:
    // Runs the spindle open loop at a command and lets it settle.
    void runAt(int command)
    {
        // The command goes into the component and straight into the plant, bypassing SetSpeed, so
        // no regulation shifts the speed while a test measures it.
        spindle().command = static_cast<std::int16_t>(command);
        interface().WriteOutputs(0, 0x20, 0x20);
        board->spindle().setCommand(command);
        idle(1000000);
    }
    // The next reading of a fresh window.
    double measure(double window)
    {
        // A nonzero argument opens a window and its result is dropped; the calls with 0 then poll
        // that window until it has a reading.
        spindle().MeasureSpeed(window);
        double reading = spindle().MeasureSpeed(0);
        while (reading == SpindleComponent::kNoReading)
            reading = spindle().MeasureSpeed(0);
        return reading;
    }
};

TEST_F(Spindle, SetSpeedRegulatesToTheSpeed)
{
    assemble();
    EXPECT_EQ(spindle().SetSpeed(1000), 0) << faultText();
    EXPECT_FALSE(fault().pending());
    EXPECT_NEAR(board->spindle().rpm(), 1000, 20);
    // The plant needs more than the nominal 511 counts for 1000 rpm.
    EXPECT_GT(spindle().command, 511);
    EXPECT_TRUE(board->spindleEnabled());
    EXPECT_EQ(spindle().direction, 1);
}

TEST_F(Spindle, AReverseSpeedRegulatesBackwards)
{
    assemble();
    EXPECT_EQ(spindle().SetSpeed(-1000), 0) << faultText();
    // Same reasoning as forwards with the sign turned: below -511 means a larger magnitude than
    // nominal.
    EXPECT_LT(spindle().command, -511);
    EXPECT_NEAR(board->spindle().rpm(), -1000, 20);
    EXPECT_EQ(spindle().direction, -1);
}

TEST_F(Spindle, ASpeedBeyondTheDriveTimesOut)
{
    assemble();
    const std::int64_t start = now();
    EXPECT_EQ(spindle().SetSpeed(8000), 1);
    EXPECT_STREQ(fault().text(), DcSpindle::kSpeedNotReached);
    EXPECT_EQ(spindle().command, 2047);
    // The fault may come only after the full 30 s of trying, not as soon as the command saturates
    // at 2047.
    EXPECT_GT(now() - start, 30000000);
    // It keeps its last command.
    EXPECT_EQ(board->dacCommand(0), 2047);
}

TEST_F(Spindle, ReverseEndsWithTheNegativeCommand)
{
    assemble();
    ASSERT_EQ(spindle().SetSpeed(1000), 0);
    // The regulated command depends on the plant, so it is recorded here instead of being compared
    // with a fixed number.
    const int before = spindle().command;
    EXPECT_EQ(spindle().Reverse(), 0);
    EXPECT_EQ(spindle().command, -before);
    EXPECT_EQ(board->dacCommand(0), -before);
    idle(1000000);
    EXPECT_NEAR(board->spindle().rpm(), -1000, 25);
}

TEST_F(Spindle, StopRampsDownAndDisablesTheDrive)
{
    assemble();
    // Must succeed, or the checks after Stop would pass on a spindle that never turned.
    ASSERT_EQ(spindle().SetSpeed(1000), 0);
    spindle().Stop();
    EXPECT_EQ(spindle().command, 0);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
    EXPECT_EQ(spindle().IsRunning(), 0);
}

TEST_F(Spindle, MeasureSpeedIsRightAcrossEncoderWraps)
{
    assemble();
    for (int command : {1500, -1500}) {
        runAt(command);
        const double rpm = board->spindle().rpm();
        // 0.5 s windows at about 2800 rpm run 48000 counts: most windows span a wrap.
        int wrapsSeen = 0;
        for (int i = 0; i < 8; ++i) {
            const std::uint16_t before = board->spindle().counter();
            EXPECT_NEAR(measure(0.5), rpm, 2.0);
            const std::uint16_t after = board->spindle().counter();
            // Forwards the counter rises, so a lower value afterwards means a wrap: 60000 + 48000
            // ends at 42464. Backwards the comparison flips.
            if (command > 0 ? after < before : after > before)
                ++wrapsSeen;
        }
        // Eight windows of 48000 counts make 384000, nearly six turns of the 65536-count counter,
        // so three leaves a margin.
        EXPECT_GE(wrapsSeen, 3);
    }
}

TEST_F(Spindle, NoReadingBeforeTheWindowHasPassed)
{
    assemble();
    spindle().MeasureSpeed(0.5);
    EXPECT_EQ(spindle().MeasureSpeed(0), SpindleComponent::kNoReading);
}

TEST_F(Spindle, AJogTapChangesTheCommandByOneCount)
{
    assemble();
    spindle().Jog(1);
    spindle().Jog(0);
    EXPECT_EQ(spindle().command, 1);
    EXPECT_TRUE(board->spindleEnabled());
    // The command outlives the release, so taps add up: 1 from the first, back to 0 with this one.
    spindle().Jog(-1);
    spindle().Jog(0);
    EXPECT_EQ(spindle().command, 0);
}

TEST_F(Spindle, AHeldJogRampsFourCountsEveryTwentyMilliseconds)
{
    assemble();
    spindle().Jog(1);
    for (int i = 0; i < 10; ++i) {
        // Just over 20 ms, so one step is due at each update: 10 x 4 = 40.
        idle(21000);
        spindle().UpdateJog();
    }
    EXPECT_EQ(spindle().command, 40);
    EXPECT_EQ(board->dacCommand(0), 40);
    // Releasing after a ramp adds no tap count: the command stays 40, not 41.
    spindle().Jog(0);
    EXPECT_EQ(spindle().command, 40);
}

TEST_F(Spindle, OrientFindsTheIndexAndHoldsThere)
{
    assemble();
    EXPECT_EQ(spindle().Orient(), 0);
    EXPECT_EQ(board->dacCommand(0), 0);
    // The counter now counts from the index mark.
    const auto atMark = static_cast<std::int16_t>(board->spindle().counter());
    // The signed cast turns a counter just behind the mark into a small negative number, 65530
    // into -6, so the distance holds on both sides.
    EXPECT_LT(std::abs(atMark), 40);

    spindle().HoldPosition(1);
    // Something turns the spindle away; the hold brings it back.
    board->spindle().setCommand(100);
    idle(20000);
    // The hold is serviced by repeated calls with 0, here every millisecond for 0.3 s; 1 began it
    // and 2 ends it, disabling the drive.
    for (int i = 0; i < 300; ++i) {
        idle(1000);
        spindle().HoldPosition(0);
    }
    const auto held = static_cast<std::int16_t>(board->spindle().counter());
    EXPECT_LT(std::abs(held), 20);
    spindle().HoldPosition(2);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Spindle, OrientStopsTheDrivesWhenTheEmergencyStopOpens)
{
    assemble();
    board->cutEncoder(3, true); // no index ever
    board->openEmergencyStopAt(now() + 100000);
    EXPECT_EQ(spindle().Orient(), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Spindle, OrientGivesUpOnAnIndexThatNeverComes)
{
    assemble();
    board->cutEncoder(3, true);
    const std::int64_t start = now();
    EXPECT_EQ(spindle().Orient(), 1);
    EXPECT_STREQ(fault().text(), DcSpindle::kNoIndex);
    EXPECT_LT(now() - start, 6000000);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Spindle, EmergencyStopDuringTheRampStopsTheSpindle)
{
    assemble();
    board->openEmergencyStopAt(now() + 500000);
    EXPECT_EQ(spindle().SetSpeed(3000), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(spindle().command, 0);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Spindle, AStoppedTimerEndsTheRegulationInsteadOfHanging)
{
    assemble();
    board->stopTimer(true);
    EXPECT_EQ(spindle().SetSpeed(1000), 1);
    EXPECT_STREQ(fault().text(), "The board timer has stopped.");
    // Cleared so that the next text can only come from Reverse.
    fault().clear();
    EXPECT_EQ(spindle().Reverse(), 1);
    EXPECT_STREQ(fault().text(), "The board timer has stopped.");
}

TEST_F(Spindle, ASpindleThatNeverComesToRestEndsTheReverseInsteadOfHanging)
{
    assemble();
    ASSERT_EQ(spindle().SetSpeed(1000), 0);
    // Set only after SetSpeed has succeeded, so the failure falls in Reverse's wait for rest.
    board->spindle().runAway(1000);
    const std::int64_t start = now();
    EXPECT_EQ(spindle().Reverse(), 1);
    EXPECT_STREQ(fault().text(), DcSpindle::kNotAtRest);
    EXPECT_LT(now() - start, 32000000);
    EXPECT_EQ(board->dacCommand(0), 0);
    EXPECT_FALSE(board->spindleEnabled());
}

TEST_F(Spindle, EmergencyStopDuringReverse)
{
    assemble();
    ASSERT_EQ(spindle().SetSpeed(1000), 0);
    board->openEmergencyStopAt(now() + 1200000);
    EXPECT_EQ(spindle().Reverse(), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    EXPECT_EQ(board->dacCommand(0), 0);
}

} // namespace
} // namespace ruvize::testing
