#include "sim_mill.h"

namespace ruvize::testing {
namespace {

class DcServoJog : public SimMill {
protected:
    // Services the jog as the manual control window does, every 10 ms of virtual time.
    void service(int times)
    {
        for (int i = 0; i < times; ++i) {
            idle(10000);
            axes().UpdateJog();
        }
    }
};

TEST_F(DcServoJog, ATapInchesTheHoldPositionByOneHundredth)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-5, -5, -5, 2000), 0);
    struct Tap {
        int axis;
        double level;
        double change;
    };
    // Y runs the other way: a positive level moves toward negative Y.
    const Tap taps[] = {{0, 1, 0.01},  {0, -2, -0.01}, {1, 1, -0.01},
                        {1, -1, 0.01}, {2, 3, 0.01},   {2, -1, -0.01}};
    for (const Tap &tap : taps) {
        const double before = axes().holdPosition[tap.axis];
        auto jog = [&](double level) {
            if (tap.axis == 0)
                axes().JogX(level);
            else if (tap.axis == 1)
                axes().JogY(level);
            else
                axes().JogZ(level);
        };
        jog(tap.level);
        jog(0);
        EXPECT_DOUBLE_EQ(axes().holdPosition[tap.axis], before + tap.change) << tap.axis;
    }
    // The hold correction brings the axes there.
    const double targetX = axes().holdPosition[0];
    const double targetY = axes().holdPosition[1];
    service(20);
    EXPECT_NEAR(axes().GetX(), targetX, 0.011);
    EXPECT_NEAR(axes().GetY(), targetY, 0.011);
}

TEST_F(DcServoJog, ATapAtTheEndOfTravelOfAHomedAxisDoesNotMove)
{
    assembleHomed();
    axes().maxTravel[0] = 10;
    ASSERT_EQ(axes().MoveTo(-10.5, -5, -5, 2000), 0);
    const double before = axes().holdPosition[0];
    axes().JogX(-1);
    axes().JogX(0);
    EXPECT_DOUBLE_EQ(axes().holdPosition[0], before);
    // Away from that end it still inches.
    axes().JogX(1);
    axes().JogX(0);
    EXPECT_DOUBLE_EQ(axes().holdPosition[0], before + 0.01);
}

TEST_F(DcServoJog, JogYPlusMovesTheTableTowardNegativeY)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-5, -5, -5, 2000), 0);
    const double start = axes().GetY();
    axes().JogY(1);
    service(100);
    EXPECT_EQ(board->dacCommand(2), 40);
    EXPECT_LT(axes().GetY(), start - 1.0);
    axes().JogY(0);
    EXPECT_EQ(board->dacCommand(2), 0);
    EXPECT_EQ(axes().jogLevel[1], 0);
}

TEST_F(DcServoJog, ALongJogStopsAtTheEndOfTravelOfAHomedAxis)
{
    assembleHomed();
    axes().maxTravel[0] = 5;
    axes().JogX(-2);
    service(300);
    EXPECT_EQ(axes().jogLevel[0], 0);
    EXPECT_EQ(board->dacCommand(1), 0);
    EXPECT_LT(axes().GetX(), -5);
    EXPECT_GT(axes().GetX(), -5.5);
}

TEST_F(DcServoJog, ALongJogTowardTheSwitchStopsOnIt)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-3, -5, -5, 2000), 0);
    axes().JogZ(2);
    service(300);
    EXPECT_EQ(axes().jogLevel[2], 0);
    EXPECT_EQ(board->dacCommand(3), 0);
    EXPECT_TRUE(plant(PlantAxis::Z).switchActive());
    EXPECT_STREQ(fault().text(), StandardDcInterface::kZLimit);
}

// A jog held toward the switch at every speed, homed or not, serviced as the manual control
// window does: the tick every 50 ms and the jog watch every millisecond. The slide stops on
// the switch, well short of the hard stop behind it, with the limit message.
TEST_F(DcServoJog, AJogStopsAtTheSwitchBeforeTheHardStopAtEverySpeed)
{
    struct Case {
        int axis;
        double level; // toward the switch: + on X and Z, - on Y
        bool homed;
        const char *message;
    };
    const Case cases[] = {
        {0, 1, true, StandardDcInterface::kXLimit},  {0, 2, true, StandardDcInterface::kXLimit},
        {0, 3, true, StandardDcInterface::kXLimit},  {0, 3, false, StandardDcInterface::kXLimit},
        {1, -3, true, StandardDcInterface::kYLimit}, {1, -3, false, StandardDcInterface::kYLimit},
        {2, 3, true, StandardDcInterface::kZLimit},  {2, 3, false, StandardDcInterface::kZLimit},
    };
    const PlantAxis plants[3] = {PlantAxis::X, PlantAxis::Y, PlantAxis::Z};
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis << " level " << c.level
                                          << (c.homed ? " homed" : " unhomed"));
        board = std::make_unique<SimulatedBoard>(clock);
        machine = std::make_unique<Machine>(clock, *board, messages, settings);
        // Homed, start 10 mm from the switch; unhomed, where the board powered up.
        if (c.homed) {
            assembleHomed();
            ASSERT_EQ(axes().MoveTo(-10, -10, -10, 2000), 0);
        } else {
            assemble();
        }
        auto jog = [&](double level) {
            c.axis == 0   ? axes().JogX(level)
            : c.axis == 1 ? axes().JogY(level)
                          : axes().JogZ(level);
        };
        jog(c.level);
        AxisPlant &slide = plant(plants[c.axis]);
        const double hardStop = slide.parameters().switchPosition + slide.parameters().overtravel;
        for (int ms = 0; ms < 60000 && axes().jogLevel[c.axis] != 0; ++ms) {
            idle(1000);
            if (ms % 50 == 0)
                axes().UpdateJog();
            axes().WatchJog();
        }
        EXPECT_EQ(axes().jogLevel[c.axis], 0);
        EXPECT_STREQ(faultText().c_str(), c.message);
        idle(50000);
        EXPECT_TRUE(slide.switchActive());
        EXPECT_LT(slide.position(), hardStop - 2.0);
        EXPECT_EQ(board->dacCommand(1 + c.axis), 0);

        // On the switch a jog toward it is refused; away from it the jog runs.
        fault().clear();
        jog(c.level);
        EXPECT_EQ(axes().jogLevel[c.axis], 0);
        EXPECT_STREQ(faultText().c_str(), c.message);
        fault().clear();
        jog(-c.level);
        EXPECT_EQ(axes().jogLevel[c.axis], -c.level);
        EXPECT_FALSE(fault().pending());
    }
}

TEST_F(DcServoJog, EmergencyStopRefusesTheJog)
{
    assembleHomed();
    board->setEmergencyStopOpen(true);
    axes().JogX(1);
    EXPECT_EQ(axes().jogLevel[0], 0);
    EXPECT_STREQ(fault().text(), StandardDcInterface::kEmergencyStop);
}

TEST_F(DcServoJog, TheHoldPositionIsKept)
{
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-5, -5, -5, 2000), 0);
    const double x = axes().holdPosition[0];
    // Something pushes the X slide 0.2 mm away while nobody servos it.
    board->axis(PlantAxis::X).setCommand(-200);
    idle(10000);
    board->axis(PlantAxis::X).setCommand(0);
    idle(10000);
    ASSERT_LT(axes().GetX(), x - 0.05);
    service(5);
    EXPECT_NEAR(axes().GetX(), x, 0.011);
}

} // namespace
} // namespace ruvize::testing
