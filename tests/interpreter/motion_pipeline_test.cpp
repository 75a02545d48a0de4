#include "harness.h"

#include "interpreter/motion_pipeline.h"
#include "interpreter/run_plan.h"
#include "interpreter/run_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ruvize::testing {
namespace {

std::string text(const Point3 &p)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.17g,%.17g,%.17g)", p.x, p.y, p.z);
    return buffer;
}

std::string text(double v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Writes every call it hears, with its arguments at full precision, into a shared log. As a
// follower it reports a point of each move it follows on its way, as the animator does.
class LoggingSink final : public MotionSink {
public:
    LoggingSink(std::string name, bool follows, std::vector<std::string> &log)
        : name_(std::move(name)), follows_(follows), log_(log)
    {
    }
    void runStarted(const RunPlan &plan) override
    {
        add("runStarted " + std::to_string(static_cast<int>(plan.mode)) + " " +
            std::to_string(plan.draws));
    }
    bool followsMoves() const override { return follows_; }
    bool followStraight(const Point3 &from, const Point3 &to, bool rapid,
                        MoveProgress &progress) override
    {
        add("followStraight " + text(from) + text(to) + std::to_string(rapid));
        progress.passing({(from.x + to.x) / 2, (from.y + to.y) / 2, (from.z + to.z) / 2});
        return true;
    }
    bool followArc(const Point3 &from, const CircularMove &move, MoveProgress &progress) override
    {
        add("followArc " + text(from) + text(move.centre) + text(move.startAngle) + " " +
            text(move.endAngle) + " " + text(move.radius) + " " + text(move.endNormal) + " " +
            std::to_string(static_cast<int>(move.plane)));
        progress.passing(move.at((move.startAngle + move.endAngle) / 2));
        progress.passing(move.at(move.endAngle));
        return true;
    }
    bool stopRequested() override
    {
        add("stopRequested");
        return false;
    }
    void passing(const Point3 &p) override { add("passing " + text(p)); }
    void positionSet(const Point3 &p) override { add("positionSet " + text(p)); }
    void rapidMoved(const Point3 &p) override { add("rapidMoved " + text(p)); }
    void fedTo(const Point3 &p, double feed) override { add("fedTo " + text(p) + text(feed)); }
    void arcMoved(Plane plane, const Point3 &centre, double a0, double a1, double r,
                  double feed) override
    {
        add("arcMoved " + std::to_string(static_cast<int>(plane)) + text(centre) + text(a0) + " " +
            text(a1) + " " + text(r) + " " + text(feed));
    }
    void helixMoved(Plane plane, const Point3 &centre, double a0, double a1, double r,
                    double endNormal, double feed) override
    {
        add("helixMoved " + std::to_string(static_cast<int>(plane)) + text(centre) + text(a0) +
            " " + text(a1) + " " + text(r) + " " + text(endNormal) + " " + text(feed));
    }
    void dwelled(double seconds) override { add("dwelled " + text(seconds)); }
    void toolChanged(const ToolSelection &t) override
    {
        add("toolChanged " + std::to_string(t.tool) + " " + text(t.negatedDiameter) + " " +
            text(t.negatedLengthOffset) + " " + std::to_string(t.type));
    }
    void spindleSwitched(int direction, int rpm) override
    {
        add("spindleSwitched " + std::to_string(direction) + " " + std::to_string(rpm));
    }
    void coolantSwitched(bool on) override { add("coolantSwitched " + std::to_string(on)); }
    void spindleSpeedChanged(int rpm) override { add("spindleSpeed " + std::to_string(rpm)); }
    void feedChanged(double feed) override { add("feed " + text(feed)); }
    void feedModeChanged(FeedMode m) override
    {
        add("feedMode " + std::to_string(static_cast<int>(m)));
    }
    void unitsChanged(Units u) override { add("units " + std::to_string(static_cast<int>(u))); }
    void distanceModeChanged(DistanceMode m) override
    {
        add("distanceMode " + std::to_string(static_cast<int>(m)));
    }
    void runStateChanged(int state) override { add("runState " + std::to_string(state)); }

private:
    void add(const std::string &call) { log_.push_back(name_ + ": " + call); }

    std::string name_;
    bool follows_;
    std::vector<std::string> &log_;
};

// Every kind of call a run makes: moves of both kinds, arcs both ways and a helix, a tool
// change, the spindle, coolant, a dwell, inches, incremental moves, the feed per revolution,
// and the end.
const std::vector<std::string> kEveryCall = {
    kOrigin,           "N5T1M06",
    "N10S1200M03",     "N20G00X90Y90Z5",
    "N30G01Z-1F150",   "N40G02X70Y90I-10J0",
    "N50G03X90Y90R10", "N60G03X90Y90Z-3I-10J0F100",
    "N70M08",          "N80G04X0.5",
    "N90G91G01X-5Y-5", "N100G90G70G00X3.5Y3.5",
    "N110M09",         "N115M05",
    "N117G95",         "N118G71G94",
    "N120M02",
};

// The calls the sinks hear when the run tells them directly, or through the pipeline.
std::vector<std::string> heard(const std::vector<std::string> &lines,
                               const std::optional<CallQueueCapacity> &pipeline)
{
    std::vector<std::string> log;
    LoggingSink follower("follower", true, log);
    LoggingSink bystander("bystander", false, log);
    LoggingSink last("last", false, log);
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    const Settings settings;
    RunSession session(clock, ports, boxes, settings, RunAudience::CommandLine);
    LineProgram program(lines);
    session.setProgram(&program);
    RunWatchers watchers;
    std::optional<MotionPipeline> carried;
    if (pipeline) {
        carried.emplace(std::vector<MotionSink *>{&follower, &bystander, &last}, *pipeline);
        watchers.sinks = {&*carried};
    } else {
        watchers.sinks = {&follower, &bystander, &last};
    }
    const RunOutcome outcome = session.run(RunMode::Simulate, watchers);
    if (carried)
        carried->finish();
    log.push_back("end " + outcome.message);
    return log;
}

TEST(MotionPipeline, SinksHearTheCallsOfADirectRunInItsOrder)
{
    const std::vector<std::string> direct = heard(kEveryCall, std::nullopt);
    ASSERT_EQ(direct.back(), "end M02 PROGRAM END");
    // Every kind of call was made, so that the comparisons below cover them all.
    for (const char *call :
         {"runStarted",  "followStraight", "followArc",       "stopRequested",   "passing",
          "positionSet", "rapidMoved",     "fedTo",           "arcMoved",        "helixMoved",
          "dwelled",     "toolChanged",    "spindleSwitched", "coolantSwitched", "spindleSpeed",
          "feed ",       "feedMode",       "units",           "distanceMode",    "runState"}) {
        EXPECT_TRUE(std::any_of(direct.begin(), direct.end(), [call](const std::string &line) {
            return line.find(std::string(": ") + call) != std::string::npos;
        })) << call;
    }
    // The default queue; one as small as the largest call, so that nearly every call fills a
    // batch and the two slots are taken in turn; and one of a few calls a batch.
    for (const CallQueueCapacity capacity :
         {CallQueueCapacity{}, CallQueueCapacity{90, 2}, CallQueueCapacity{200, 3}}) {
        SCOPED_TRACE(std::to_string(capacity.bytesPerBatch) + " x " +
                     std::to_string(capacity.batches));
        EXPECT_EQ(heard(kEveryCall, capacity), direct);
    }
}

// A stopped run is reported the same way through the pipeline: the executor's own fault (a
// move beyond the soft limits) ends it, and the sinks hear up to there.
TEST(MotionPipeline, ARunEndedByAFaultEndsTheSame)
{
    const std::vector<std::string> lines = {kOrigin, "N10G00X90Y90", "N20G00X200", "N30M02"};
    const std::vector<std::string> direct = heard(lines, std::nullopt);
    EXPECT_NE(direct.back().find("soft limit"), std::string::npos) << direct.back();
    EXPECT_EQ(heard(lines, CallQueueCapacity{90, 2}), direct);
}

class ThrowingSink final : public MotionSink {
public:
    void rapidMoved(const Point3 &) override
    {
        if (++moves == 3)
            throw std::runtime_error("out of memory");
    }
    int moves = 0;
};

// A sink that throws on the pipeline's thread does not take the process down or leave the run
// waiting for room: the run goes to its end, the rest of its calls are dropped, and finish()
// gives the error to the caller.
TEST(MotionPipeline, WhatASinkThrowsReachesFinish)
{
    ThrowingSink sink;
    MotionPipeline pipeline({&sink}, CallQueueCapacity{90, 2});
    for (int i = 0; i < 1000; ++i)
        pipeline.rapidMoved({static_cast<double>(i), 0, 0});
    EXPECT_THROW(pipeline.finish(), std::runtime_error);
    EXPECT_EQ(sink.moves, 3);
    // Finished: a second call has nothing more to give.
    EXPECT_NO_THROW(pipeline.finish());
}

} // namespace
} // namespace ruvize::testing
