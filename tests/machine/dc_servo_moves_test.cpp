#include "sim_mill.h"

#include <cmath>
#include <vector>

namespace ruvize::testing {
namespace {

class DcServoMoves : public SimMill {
protected:
    using SimMill::SimMill;
    void traceDacs()
    {
        board->onDacLoad([this](int channel, int command) { loads.push_back({channel, command}); });
    }
    struct Load {
        int channel;
        int command;
    };
    std::vector<Load> loads;
};

struct ProfileCase {
    double x, y, z, feed;
};

// Trapezoid (long enough to cruise) and triangle (shorter than F^2/A) profiles.
TEST_F(DcServoMoves, ProfilesTakeTheirTimeAndEndOnTarget)
{
    const ProfileCase cases[] = {
        {-60, -30, -10, 4000}, // trapezoid at rapid
        {-20, 0, 0, 1000},     // trapezoid at feed
        {-20.5, 0, 0, 4000},   // 0.5 mm: triangle
        {-20.5, -0.4, -0.3, 2000},
    };
    assembleHomed();
    for (const ProfileCase &c : cases) {
        fault().clear();
        const double x0 = axes().GetX(), y0 = axes().GetY(), z0 = axes().GetZ();
        const double L =
            std::sqrt((c.x - x0) * (c.x - x0) + (c.y - y0) * (c.y - y0) + (c.z - z0) * (c.z - z0));
        const double A = axes().acceleration;
        double F = c.feed;
        const bool triangle = F * F / A > L;
        if (triangle)
            F = std::sqrt(A * L);
        const double minutes = triangle ? 2 * std::sqrt(L / A) : L / F + F / A;
        const std::int64_t start = now();
        EXPECT_EQ(axes().MoveTo(c.x, c.y, c.z, c.feed), 0) << faultText();
        EXPECT_NEAR(static_cast<double>(now() - start) / 1e6, minutes * 60.0, 0.005) << c.x;
        EXPECT_NEAR(axes().GetX(), c.x, 0.03);
        EXPECT_NEAR(axes().GetY(), c.y, 0.03);
        EXPECT_NEAR(axes().GetZ(), c.z, 0.03);
        // The hold positions are where the move ended, and the drives are off.
        EXPECT_DOUBLE_EQ(axes().holdPosition[0], axes().position[0]);
        for (int channel = 1; channel <= 3; ++channel)
            EXPECT_EQ(board->dacCommand(channel), 0);
    }
}

TEST_F(DcServoMoves, AMoveToWhereTheAxesStandTouchesNothing)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-10, -10, -10, 2000), 0);
    const double x = axes().GetX(), y = axes().GetY(), z = axes().GetZ();
    traceDacs();
    const std::int64_t start = now();
    EXPECT_EQ(axes().MoveTo(x, y, z, 2000), 0);
    EXPECT_TRUE(loads.empty());
    EXPECT_LT(now() - start, 1000);
}

TEST_F(DcServoMoves, CounterWrapKeepsThePositionContinuous)
{
    assembleHomed();
    // 100 mm of X is 51200 counts and 40 mm of Y 40960: both 16-bit counters wrap.
    ASSERT_EQ(axes().MoveTo(-100, -40, -40, 4000), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -100, 0.03);
    EXPECT_NEAR(axes().GetY(), -40, 0.03);
    EXPECT_NEAR(axes().GetZ(), -40, 0.03);
    EXPECT_NE(axes().countOffset[0], 0);
    EXPECT_NEAR(plant(PlantAxis::X).position(), -100, 0.05);
    ASSERT_EQ(axes().MoveTo(-2, -1, -1, 4000), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -2, 0.03);
    EXPECT_NEAR(plant(PlantAxis::Y).position(), -1, 0.05);
}

// Homed, then the X and Z slides bind: X goes no faster than 10 mm/s and Z than 1 mm/s, so
// the axes lag the feeds asked (well within their following-error limits) and end short.
class WeakXZ : public DcServoMoves {
protected:
    void SetUp() override
    {
        assembleHomed();
        board->limitAxisSpeed(PlantAxis::X, 10);
        board->limitAxisSpeed(PlantAxis::Z, 1);
    }
};

TEST_F(WeakXZ, AStraightMoveEndingOneAndAHalfUnitsOffFails)
{
    traceDacs();
    EXPECT_EQ(axes().MoveTo(-11.5, 0, 0, 1000), 1);
    EXPECT_STREQ(fault().text(), DcServoAxes::kXEndPosition);
    EXPECT_GT(std::abs(axes().GetX() + 11.5), 1.0);
    // The lagging axis saturates its DAC at the limit, never beyond.
    int lowest = 0;
    for (const Load &load : loads) {
        if (load.channel == 1)
            lowest = std::min(lowest, load.command);
    }
    EXPECT_EQ(lowest, -2047);
    EXPECT_EQ(board->dacCommand(1), 0);
}

TEST_F(WeakXZ, ALaterFailingAxisOverwritesTheMessage)
{
    EXPECT_EQ(axes().MoveTo(-11.5, 0, -3, 1000), 1);
    EXPECT_STREQ(fault().text(), DcServoAxes::kZEndPosition);
}

TEST_F(WeakXZ, AnArcEndingFiveUnitsOffIsAccepted)
{
    ASSERT_EQ(axes().MoveTo(-5, -30, -2, 2000), 0) << faultText();
    // Half a circle counter-clockwise from (-5, -30) to (-15, -30) in 1.3 s: X cannot keep up.
    // The limit is set wide so that the lag reaches the end check.
    axes().followingLimit[0] = 30;
    EXPECT_EQ(axes().MoveArc(-10, -30, -2, 0.0, M_PI, 5, 720, -2), 0) << faultText();
    EXPECT_FALSE(fault().pending());
    const double off = std::abs(axes().GetX() + 15);
    EXPECT_GT(off, 1.0);
    EXPECT_LT(off, 20.0);
}

TEST_F(DcServoMoves, ArcsFollowTheCircle)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-20, -30, -5, 2000), 0);
    // A quarter clockwise, then back counter-clockwise.
    EXPECT_EQ(axes().MoveArc(-30, -30, -5, 0.0, -M_PI / 2, 10, 800, -5), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -30, 0.1);
    EXPECT_NEAR(axes().GetY(), -40, 0.1);
    EXPECT_EQ(axes().MoveArc(-30, -30, -5, -M_PI / 2, 0.0, 10, 800, -5), 0) << faultText();
    EXPECT_NEAR(axes().GetX(), -20, 0.1);
    EXPECT_NEAR(axes().GetY(), -30, 0.1);
    EXPECT_NEAR(plant(PlantAxis::X).position(), -20, 0.1);
}

TEST_F(DcServoMoves, AnArcEndingWhereItStandsReturnsAtOnce)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-20, -30, -5, 2000), 0);
    const double x = axes().GetX(), y = axes().GetY(), z = axes().GetZ();
    traceDacs();
    EXPECT_EQ(axes().MoveArc(x - 10, y, z, 0.0, 0.0, 10, 800, z), 0);
    EXPECT_TRUE(loads.empty());
}

TEST_F(DcServoMoves, EmergencyStopDuringAMoveStopsTheDrives)
{
    assembleHomed();
    board->openEmergencyStopAt(now() + 300000);
    EXPECT_EQ(axes().MoveTo(-60, -30, -30, 2000), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    for (int channel = 0; channel <= 3; ++channel)
        EXPECT_EQ(board->dacCommand(channel), 0);
    EXPECT_EQ(axes().jogLevel[0], 0);
    EXPECT_GT(axes().GetX(), -60 + 1);
}

TEST_F(DcServoMoves, LimitSwitchDuringAMoveLeavesTheLastOutputsForTheCaller)
{
    assembleHomed();
    board->at(now() + 200000, [](SimulatedBoard &b) { b.holdLimitSwitch(PlantAxis::Y, true); });
    EXPECT_EQ(axes().MoveTo(-60, -30, -30, 2000), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kYLimit);
    EXPECT_NE(board->dacCommand(1), 0);
    // What the run controller does on the fault: stop the axes.
    axes().Stop();
    EXPECT_EQ(board->dacCommand(1), 0);
    EXPECT_EQ(board->dacCommand(2), 0);
    EXPECT_EQ(board->dacCommand(3), 0);
}

TEST_F(DcServoMoves, ATimerThatStopsDuringAMoveEndsIt)
{
    assembleHomed();
    board->at(now() + 100000, [](SimulatedBoard &b) { b.stopTimer(true); });
    EXPECT_EQ(axes().MoveTo(-60, -30, -30, 2000), 1);
    EXPECT_STREQ(fault().text(), "The board timer has stopped.");
    EXPECT_EQ(board->dacCommand(1), 0);
}

} // namespace
} // namespace ruvize::testing

namespace ruvize::testing {
namespace {

class BadProfiles : public SimMill {};

TEST_F(BadProfiles, AZeroAccelerationOrFeedFailsInsteadOfHanging)
{
    assembleHomed();
    axes().acceleration = 0;
    EXPECT_EQ(axes().MoveTo(-5, -5, -5, 1000), 1);
    EXPECT_STREQ(fault().text(), DcServoAxes::kNoProfile);
    fault().clear();
    axes().acceleration = 500000;
    EXPECT_EQ(axes().MoveArc(-10, 0, 0, 0.0, M_PI, 10, 0, 0), 1);
    EXPECT_STREQ(fault().text(), DcServoAxes::kNoProfile);
    EXPECT_EQ(board->dacCommand(1), 0);
}

} // namespace
} // namespace ruvize::testing

namespace ruvize::testing {
namespace {

// Full turns round (-30, -30) from (-20, -30, -25), each on a mill just homed, so that the
// largest following error is that of the one turn.
class FullTurns : public SimMill {
protected:
    struct Turn {
        double seconds;
        double largestError;
    };
    Turn turn(double rise, double feed)
    {
        machine.reset();
        board = std::make_unique<SimulatedBoard>(clock, PlantParameters::forRx20());
        machine = std::make_unique<Machine>(clock, *board, messages, settings);
        assembleHomed();
        EXPECT_EQ(axes().MoveTo(-20, -30, -25, 100), 0) << faultText();
        const std::int64_t start = now();
        EXPECT_EQ(axes().MoveArc(-30, -30, -25, 0.0, 2 * M_PI, 10, feed, -25 + rise), 0)
            << faultText();
        const double seconds = static_cast<double>(now() - start) / 1e6;
        EXPECT_NEAR(axes().GetX(), -20, 0.05);
        EXPECT_NEAR(axes().GetY(), -30, 0.05);
        EXPECT_NEAR(axes().GetZ(), -25 + rise, 0.02);
        EXPECT_NEAR(plant(PlantAxis::Z).position(), -25 + rise, 0.05);
        return {seconds, axes().largestFollowingError()};
    }
};

TEST_F(FullTurns, AHelixEndsOnItsTargetFedAlongItsLength)
{
    constexpr double feed = 800;
    const Turn planar = turn(0, feed);
    for (double rise : {-20.0, -4.0, 4.0}) {
        const Turn helix = turn(rise, feed);
        // The feed runs along the helix: it takes as much longer as its path is longer than
        // the circle's, and its servo lags no more than the circle's.
        const double circle = 2 * M_PI * 10;
        EXPECT_NEAR(helix.seconds / planar.seconds, std::hypot(circle, rise) / circle, 0.002)
            << rise;
        EXPECT_LE(helix.largestError, planar.largestError) << rise;
    }
}

TEST_F(FullTurns, EmergencyStopDuringAHelixStopsTheDrives)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-20, -30, -25, 2000), 0) << faultText();
    board->openEmergencyStopAt(now() + 2000000);
    EXPECT_EQ(axes().MoveArc(-30, -30, -25, 0.0, 2 * M_PI, 10, 800, -45), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
    for (int channel = 0; channel <= 3; ++channel)
        EXPECT_EQ(board->dacCommand(channel), 0);
    // Stopped on its way down.
    EXPECT_LT(axes().GetZ(), -26);
    EXPECT_GT(axes().GetZ(), -44);
}

TEST_F(FullTurns, ALimitSwitchDuringAHelixEndsItForTheCallersStop)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-20, -30, -25, 2000), 0) << faultText();
    board->at(now() + 2000000, [](SimulatedBoard &b) { b.holdLimitSwitch(PlantAxis::Z, true); });
    EXPECT_EQ(axes().MoveArc(-30, -30, -25, 0.0, 2 * M_PI, 10, 800, -45), 1);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kZLimit);
    EXPECT_LT(axes().GetZ(), -26);
    EXPECT_GT(axes().GetZ(), -44);
}

} // namespace
} // namespace ruvize::testing
