#include "harness.h"

#include "interpreter/run_session.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ruvize::testing {
namespace {

struct AudienceCase {
    const char *name;
    RunAudience audience;
    bool endingShown;
    bool dwellWaits;
};

class RunSessionAudience : public ::testing::TestWithParam<AudienceCase> {};

// The operator watches dwells take their time and reads the ending in a box; a command-line
// run passes the dwell at once and leaves the ending to its caller.
TEST_P(RunSessionAudience, DecidesDwellsAndTheEndingMessage)
{
    const AudienceCase &c = GetParam();
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    const Settings settings;
    RunSession session(clock, ports, boxes, settings, c.audience);
    LineProgram program({kOrigin, "N10G04X2", "N20M02"});
    session.setProgram(&program);

    const RunOutcome outcome = session.run(RunMode::Simulate);

    EXPECT_TRUE(outcome.programEnd) << outcome.message;
    EXPECT_EQ(outcome.message, "M02 PROGRAM END");
    EXPECT_EQ(!boxes.shown().empty(), c.endingShown);
    EXPECT_EQ(clock.now() >= 2'000'000, c.dwellWaits) << clock.now();
}

INSTANTIATE_TEST_SUITE_P(
    Audiences, RunSessionAudience,
    ::testing::Values(AudienceCase{"Operator", RunAudience::Operator, true, true},
                      AudienceCase{"CommandLine", RunAudience::CommandLine, false, false}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The canned cycles, the cutter compensation and the subprograms live outside the block
// interpreter: a session's run knows them.
TEST(RunSession, RunsWithTheStandardCodeUnits)
{
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    const Settings settings;
    RunSession session(clock, ports, boxes, settings, RunAudience::CommandLine);
    LineProgram program({kOrigin, "N5G00X0Y0Z20F100", "N10G81X10Y10Z-5R2", "N20G40", "N30M02"});
    session.setProgram(&program);
    MoveListing moves;
    RunWatchers watchers;
    watchers.sinks.push_back(&moves);

    const RunOutcome outcome = session.run(RunMode::Simulate, watchers);

    EXPECT_TRUE(outcome.programEnd) << outcome.message;
    EXPECT_NE(moves.text().find("feed 10.0000 10.0000 -5.0000"), std::string::npos) << moves.text();
}

// The block budget of a session's runs is that of its settings: the one given for the run, or
// else the stored one.
TEST(RunSession, RunsWithinTheBlockBudgetOfItsSettings)
{
    TempDir dir;
    dir.write("zezerizo.ini", "[Defaults]\nmaxblocks=2\n");
    Settings settings(dir.path().string());
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    const LineProgram program({kOrigin, "N10G01X5F100", "N20G01X6", "N30M02"});
    const auto endOfRun = [&] {
        RunSession session(clock, ports, boxes, settings, RunAudience::CommandLine);
        session.setProgram(&program);
        return session.run(RunMode::Simulate).message;
    };

    EXPECT_EQ(endOfRun(), "ERROR : Run would execute too many blocks");
    settings.setBlockBudgetOverride(10);
    EXPECT_EQ(endOfRun(), "M02 PROGRAM END");
}

// A run's watchers are that run's: the next run reports to none of them.
TEST(RunSession, WatchersServeOnlyTheirRun)
{
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    const Settings settings;
    RunSession session(clock, ports, boxes, settings, RunAudience::CommandLine);
    LineProgram program({kOrigin, "N10G01X5F100", "N20M02"});
    RecordingView view;
    SimulationAnimator animator(view, clock, kFullSimulationSpeed);
    RecordingStatus status;
    RecordingEditor editor;
    ScriptedSingleStep singleStep;
    MoveListing moves;
    session.setProgram(&program);
    RunWatchers watchers;
    watchers.status = &status;
    watchers.editor = &editor;
    watchers.singleStep = &singleStep;
    watchers.sinks = {&animator, &moves};
    ASSERT_TRUE(session.run(RunMode::SingleStep, watchers).programEnd);
    EXPECT_FALSE(view.paths.empty());
    EXPECT_FALSE(status.shown.empty());
    EXPECT_FALSE(editor.marked.empty());
    EXPECT_GT(singleStep.asked, 0);
    EXPECT_FALSE(moves.text().empty());
    view.paths.clear();
    status.shown.clear();
    editor.marked.clear();
    singleStep.asked = 0;
    moves.clear();

    const RunOutcome outcome = session.run(RunMode::SingleStep);
    EXPECT_TRUE(outcome.programEnd) << outcome.message;
    EXPECT_TRUE(view.paths.empty());
    EXPECT_TRUE(status.shown.empty());
    EXPECT_TRUE(editor.marked.empty());
    EXPECT_EQ(singleStep.asked, 0);
    EXPECT_TRUE(moves.text().empty());
}

} // namespace
} // namespace ruvize::testing
