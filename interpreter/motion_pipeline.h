#pragma once

#include "interpreter/call_queue.h"
#include "interpreter/motion_sink.h"

#include <cstdint>
#include <vector>

namespace ruvize {

// The sinks of a run that nobody watches (a picture drawn off screen), carried on a thread of
// their own: the run hands this one sink its calls, which are queued in order and made on the
// sinks on the pipeline's thread while the run goes on reading and checking the program. Every
// sink sees the calls in the order and with the arguments the executor would have made them
// directly. Nobody can stop such a run, so the answers the executor asks for (whether a move
// was followed to its end, whether the operator stopped) are known before the sinks give them:
// the pipeline gives them at once, and the sinks must answer the same. The run must be a
// simulation, whose driver has no interface to serve while a move is followed.
//
// The sinks are the run's only ones besides the driver, and nobody else touches them, or what
// they draw on, from construction to finish().
class MotionPipeline final : public MotionSink {
public:
    // The sinks in the order the executor would tell them.
    explicit MotionPipeline(std::vector<MotionSink *> sinks, CallQueueCapacity capacity = {});
    MotionPipeline(const MotionPipeline &) = delete;
    MotionPipeline &operator=(const MotionPipeline &) = delete;

    // Waits until every call queued has been made on the sinks and ends the thread; the sinks
    // are the caller's again. Throws what a sink threw (the calls after it were not made).
    void finish();

    void runStarted(const RunPlan &plan) override;
    bool followsMoves() const override { return !followers_.empty(); }
    bool followStraight(const Point3 &from, const Point3 &to, bool rapid,
                        MoveProgress &progress) override;
    bool followArc(const Point3 &from, const CircularMove &move, MoveProgress &progress) override;
    bool stopRequested() override;
    void passing(const Point3 &point) override;
    void positionSet(const Point3 &point) override;
    void rapidMoved(const Point3 &end) override;
    void fedTo(const Point3 &end, double feed) override;
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override;
    void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                    double radius, double endNormal, double feed) override;
    void dwelled(double seconds) override;
    void toolChanged(const ToolSelection &tool) override;
    void spindleSwitched(int direction, int rpm) override;
    void coolantSwitched(bool on) override;
    void spindleSpeedChanged(int rpm) override;
    void feedChanged(double programFeed) override;
    void feedModeChanged(FeedMode mode) override;
    void unitsChanged(Units units) override;
    void distanceModeChanged(DistanceMode mode) override;
    void runStateChanged(int state) override;

private:
    // The MoveProgress a follower reports to on the pipeline's thread: the points it passes go
    // to the other sinks, as the executor passes them on.
    class Progress final : public MoveProgress {
    public:
        explicit Progress(const std::vector<MotionSink *> &bystanders) : bystanders_(bystanders) {}
        void passing(const Point3 &point) override;
        // A simulation's driver serves no interface: nothing to do, on any thread.
        void stepped() override {}

    private:
        const std::vector<MotionSink *> &bystanders_;
    };

    enum class Kind : std::uint8_t;
    template <class... Parts> void queue(Kind kind, const Parts &...parts)
    {
        calls_.put(static_cast<std::uint8_t>(kind), parts...);
    }
    // On the pipeline's thread.
    void make(const unsigned char *at, const unsigned char *end);

    std::vector<MotionSink *> sinks_;
    std::vector<MotionSink *> followers_;
    std::vector<MotionSink *> bystanders_;
    Progress progress_{bystanders_};
    // Last: its thread has ended before the rest goes.
    CallQueue calls_;
};

} // namespace ruvize
