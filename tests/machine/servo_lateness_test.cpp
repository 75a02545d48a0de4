/*
 * Stalls the servo loop in the middle of a simulated move and checks that a pass later than the
 * limit stops the drives with a fault, while a shorter stall lets the move finish. The stall is
 * booked on the board before the blocking move starts and advances the shared clock from within
 * it. Further tests check that each move raises the priority and gives it back, and that the limit
 * can be set.
 */
#include "machine/servo_realtime.h"
#include "platform/realtime_scheduling.h"
#include "sim_mill.h"

#include <cmath>
#include <string>
#include <vector>

namespace ruvize::testing {
namespace {

// A stall of the computer in the middle of a move: virtual time jumps while the loop is away,
// and the plant runs on with the DACs at their last output, as a real mill would.
struct StallCase {
    const char *name;
    bool arc;
    std::int64_t stallMicroseconds;
    bool stops;
};

class ServoLateness : public SimMill, public ::testing::WithParamInterface<StallCase> {
protected:
    int moveWithStall(const StallCase &c)
    {
        // The event runs later, during the move, so the case is captured by copy.
        board->at(now() + 200000,
                  [this, c](SimulatedBoard &) { clock.advance(c.stallMicroseconds); });
        if (c.arc)
            return axes().MoveArc(-30, -20, -10, 0.0, 2 * M_PI, 10, 1000, -10);
        return axes().MoveTo(-120, -60, -60, 2000);
    }
};

TEST_P(ServoLateness, APassLaterThanTheLimitStopsTheDrivesAndAShorterOneDoesNot)
{
    const StallCase &c = GetParam();
    assembleHomed();
    if (c.arc) {
        // The arc begins at angle 0 of a circle of radius 10 about X -30, Y -20, which is X -20, Y
        // -20; the mill has to stand there first.
        ASSERT_EQ(axes().MoveTo(-20, -20, -10, 2000), 0) << faultText();
    }
    // Homing and the approach leave figures of their own; only the stalled move may count.
    machine->servoRealtime().resetLargestLateness();

    const int status = moveWithStall(c);
    const double lateness =
        static_cast<double>(machine->servoRealtime().largestLatenessMicroseconds());
    if (c.stops) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(faultText(), DcServoAxes::kServoLate);
        for (int channel = 1; channel <= 3; ++channel)
            EXPECT_EQ(board->dacCommand(channel), 0) << "channel " << channel;
    } else {
        EXPECT_EQ(status, 0) << faultText();
        EXPECT_FALSE(fault().pending());
    }
    // The figure the run reports: the stall, to within a few passes' worth of port reads.
    EXPECT_NEAR(lateness, double(c.stallMicroseconds), 300.0);
}

INSTANTIATE_TEST_SUITE_P(Stalls, ServoLateness,
                         ::testing::Values(StallCase{"MoveStalled20ms", false, 20000, true},
                                           StallCase{"MoveStalled2ms", false, 2000, false},
                                           StallCase{"ArcStalled10ms", true, 10000, true},
                                           StallCase{"ArcStalled1ms", true, 1000, false}),
                         [](const ::testing::TestParamInfo<StallCase> &testInfo) {
                             // Becomes part of the test's name, so it has to be unique and made of
                             // letters, digits and underscores.
                             return testInfo.param.name;
                         });

// Stands in for the system's scheduling calls of a real board.
class RecordedScheduling final : public RealtimeScheduling {
public:
    std::vector<std::string> calls;
    std::string lockMemory() override { return record("lock"); }
    void unlockMemory() override { record("unlock"); }
    std::string raisePriority(int priority) override
    {
        return record("raise " + std::to_string(priority));
    }
    void restorePriority() override { record("restore"); }

private:
    // Returns the empty string, which means granted, so no call here is refused.
    std::string record(const std::string &call)
    {
        calls.push_back(call);
        return {};
    }
};

TEST_F(SimMill, AMoveRunsAtRealTimePriorityAndGivesItBackAfterwards)
{
    assembleHomed();
    RecordedScheduling scheduling;
    // Attached after homing, so the list holds only the calls of the two moves.
    machine->servoRealtime().useScheduling(&scheduling, nullptr);
    ASSERT_EQ(axes().MoveTo(-50, -20, -10, 2000), 0) << faultText();
    ASSERT_EQ(axes().MoveTo(-60, -20, -10, 2000), 0) << faultText();
    // The recorder is a local and the machine outlives it, so it is detached here. Detaching also
    // gives the "unlock" that ends the expected list.
    machine->servoRealtime().useScheduling(nullptr, nullptr);
    const std::vector<std::string> calls{"lock",     "raise 80", "restore",
                                         "raise 80", "restore",  "unlock"};
    EXPECT_EQ(scheduling.calls, calls);
}

TEST_F(SimMill, TheLatenessLimitIsASetting)
{
    settings.writeSetting("MachineConfiguration", kServoLatenessKey, 30);
    // Built anew after the setting is written, so that the machine starts with the limit of 30 ms.
    // The 20 ms stall below, which stops the same move under the default limit, then has to pass.
    machine = std::make_unique<Machine>(clock, *board, messages, settings);
    assembleHomed();
    board->at(now() + 200000, [this](SimulatedBoard &) { clock.advance(20000); });
    EXPECT_EQ(axes().MoveTo(-120, -60, -60, 2000), 0) << faultText();
}

} // namespace
} // namespace ruvize::testing
