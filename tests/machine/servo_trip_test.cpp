#include "sim_mill.h"

#include <cmath>
#include <functional>
#include <ostream>

namespace ruvize::testing {
namespace {

// Every loop that drives the axes, with a fault injected while it runs.
enum class Phase { Move, Arc, Hold, Jog };
// A binding slide still moves (the encoder counts) but too slowly to follow.
enum class Injected { EncoderCut, Obstacle, Binding };

struct TripCase {
    const char *name;
    Phase phase;
    Injected fault;
    PlantAxis axis;
    const char *message;
};

void PrintTo(const TripCase &c, std::ostream *os)
{
    *os << c.name;
}

class ServoTrips : public SimMill, public ::testing::WithParamInterface<TripCase> {
protected:
    void inject(const TripCase &c)
    {
        if (c.fault == Injected::EncoderCut)
            board->cutEncoder(static_cast<int>(c.axis), true);
        else
            board->limitAxisSpeed(c.axis, c.fault == Injected::Obstacle ? 0 : 2);
    }
    // Runs the phase with the fault injected `after` microseconds into it; the status.
    int runPhase(const TripCase &c, std::int64_t after)
    {
        board->at(now() + after, [this, c](SimulatedBoard &) { inject(c); });
        switch (c.phase) {
        case Phase::Move:
            return axes().MoveTo(-120, -60, -60, 4000);
        case Phase::Arc:
            return axes().MoveArc(-30, -20, -10, 0.0, 2 * M_PI, 10, 1000,
                                  -10); // from where it stands
        case Phase::Hold:
        case Phase::Jog:
            // What the manual window does between its ticks: keep the jog and hold serviced.
            for (int pass = 0; pass < 3000 && !fault().pending(); ++pass) {
                axes().UpdateJog();
                idle(1000);
            }
            return fault().pending() ? 1 : 0;
        }
        return 0;
    }
};

TEST_P(ServoTrips, StopEveryDriveAtOnceWithTheirMessage)
{
    const TripCase c = GetParam();
    assembleHomed();
    ASSERT_EQ(axes().MoveTo(-20, -20, -10, 4000), 0) << faultText();
    const int axis = static_cast<int>(c.axis);
    if (c.phase == Phase::Hold) {
        // Held a little off where it stands, as after a jog tap: the hold drives it back.
        axes().holdPosition[axis] += 0.05;
    } else if (c.phase == Phase::Jog) {
        axes().JogX(-3);
        axes().JogY(0);
    }
    if (c.phase == Phase::Jog && c.axis != PlantAxis::X)
        GTEST_SKIP() << "jogs drive one axis";

    const std::int64_t start = now();
    // A hold is done within milliseconds: the fault is there before it starts.
    const std::int64_t after = c.phase == Phase::Hold ? 0 : 200000;
    EXPECT_EQ(runPhase(c, after), 1);
    EXPECT_STREQ(fault().text(), c.message);
    for (int dac = 1; dac <= 3; ++dac)
        EXPECT_EQ(board->dacCommand(dac), 0) << dac;
    // A still encoder trips within a fraction of a second; a binding slide once its lag has
    // grown to the limit. The slide stays near where the software last saw it (before, a cut
    // encoder let it run to the hard stop).
    EXPECT_LT(now() - start, after + (c.fault == Injected::Binding ? 2000000 : 300000));
    idle(200000);
    const double seen = axes().position[axis];
    const double actual = plant(c.axis).position();
    EXPECT_LT(std::abs(actual - seen), axes().followingLimit[axis] + 2.0)
        << "seen " << seen << " actual " << actual;
}

INSTANTIATE_TEST_SUITE_P(
    EachLoop, ServoTrips,
    ::testing::Values(TripCase{"MoveXEncoder", Phase::Move, Injected::EncoderCut, PlantAxis::X,
                               DcServoAxes::kXStill},
                      TripCase{"MoveZEncoder", Phase::Move, Injected::EncoderCut, PlantAxis::Z,
                               DcServoAxes::kZStill},
                      TripCase{"MoveYObstacle", Phase::Move, Injected::Obstacle, PlantAxis::Y,
                               DcServoAxes::kYStill},
                      TripCase{"MoveXBinding", Phase::Move, Injected::Binding, PlantAxis::X,
                               DcServoAxes::kXFollowing},
                      TripCase{"ArcYEncoder", Phase::Arc, Injected::EncoderCut, PlantAxis::Y,
                               DcServoAxes::kYStill},
                      TripCase{"ArcYBinding", Phase::Arc, Injected::Binding, PlantAxis::Y,
                               DcServoAxes::kYFollowing},
                      TripCase{"ArcXObstacle", Phase::Arc, Injected::Obstacle, PlantAxis::X,
                               DcServoAxes::kXStill},
                      TripCase{"HoldZEncoder", Phase::Hold, Injected::EncoderCut, PlantAxis::Z,
                               DcServoAxes::kZStill},
                      TripCase{"HoldYObstacle", Phase::Hold, Injected::Obstacle, PlantAxis::Y,
                               DcServoAxes::kYStill},
                      TripCase{"JogXEncoder", Phase::Jog, Injected::EncoderCut, PlantAxis::X,
                               DcServoAxes::kXStill},
                      TripCase{"JogXObstacle", Phase::Jog, Injected::Obstacle, PlantAxis::X,
                               DcServoAxes::kXStill}),
    [](const ::testing::TestParamInfo<TripCase> &testInfo) {
        return std::string(testInfo.param.name);
    });

} // namespace
} // namespace ruvize::testing
