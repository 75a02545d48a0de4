// What each run mode does with the blocks before and after its start line.
#include "interpreter/run_plan.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

struct PlanCase {
    RunMode mode;
    bool machine;            // polls the interface, soft limits of the travel
    bool homes;              // reset and homed before the first block
    bool drawsBefore;        // draws a block before the caret line (caret at line 5)
    bool drawsAfter;         // draws a block at or after it
    bool stepsBefore;        // asks the operator before a block ahead of the caret line
    bool stepsAfter;         // asks before a block at or after it
    MachineUse useFollowing; // the machine use while a run from a line follows
};

class RunPlanDecoding : public ::testing::TestWithParam<PlanCase> {};

TEST_P(RunPlanDecoding, DecidesEachBlockOnceFromTheMode)
{
    const PlanCase &c = GetParam();
    const RunPlan plan = RunPlan::decode(c.mode, 5);
    EXPECT_EQ(plan.usesMachine, c.machine);
    EXPECT_EQ(plan.homesAtStart, c.homes);
    EXPECT_EQ(plan.drawsBlockAt(2), c.drawsBefore);
    EXPECT_EQ(plan.drawsBlockAt(5), c.drawsAfter);
    EXPECT_EQ(plan.stepsBefore(2), c.stepsBefore);
    EXPECT_EQ(plan.stepsBefore(5), c.stepsAfter);
    EXPECT_EQ(plan.machineUse(plan.followsToStart), c.useFollowing);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RunPlanDecoding,
    ::testing::Values(
        PlanCase{RunMode::Simulate, false, false, true, true, false, false, MachineUse::Simulation},
        PlanCase{RunMode::SimulateFromLine, false, false, false, true, false, false,
                 MachineUse::Simulation},
        PlanCase{RunMode::SingleStep, false, false, true, true, true, true, MachineUse::Simulation},
        PlanCase{RunMode::SingleStepFromLine, false, false, false, true, false, true,
                 MachineUse::Simulation},
        PlanCase{RunMode::Machine, true, true, true, true, false, false, MachineUse::Move},
        PlanCase{RunMode::MachineOnly, true, true, false, false, false, false, MachineUse::Move},
        PlanCase{RunMode::MachineOnlyFromLine, true, false, false, false, false, false,
                 MachineUse::Follow}));

// "Run" in the single-step dialog: no more questions, and the lines before the caret are
// drawn when a block jumps back to them.
TEST(RunPlan, RunOnMakesTheRestAPlainSimulation)
{
    RunPlan plan = RunPlan::decode(RunMode::SingleStepFromLine, 5);
    plan.runOn();
    EXPECT_FALSE(plan.stepsBefore(7));
    EXPECT_TRUE(plan.drawsBlockAt(2));
}

// From the first line a machine run from a line has nothing to follow: it homes at once.
TEST(RunPlan, MachineFromTheFirstLineHomesAtOnce)
{
    const RunPlan plan = RunPlan::decode(RunMode::MachineOnlyFromLine, 0);
    EXPECT_FALSE(plan.followsToStart);
    EXPECT_TRUE(plan.homesAtStart);
    EXPECT_EQ(plan.machineUse(false), MachineUse::Move);
}

// The caret counts only for the modes that start there.
TEST(RunPlan, OnlyTheFromLineModesStartAtTheCaret)
{
    EXPECT_EQ(RunPlan::decode(RunMode::Simulate, 5).startLine, 0u);
    EXPECT_EQ(RunPlan::decode(RunMode::Machine, 5).startLine, 0u);
    EXPECT_EQ(RunPlan::decode(RunMode::SimulateFromLine, 5).startLine, 5u);
}

} // namespace
} // namespace ruvize
