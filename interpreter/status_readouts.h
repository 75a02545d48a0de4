#pragma once

#include "interpreter/motion_sink.h"

namespace ruvize {

class RunStatusDisplay;

// The sink that keeps the status panel's read-outs current: the position after every move
// (and along an arc's polyline), the program's modes as they change, the tool, the run state.
// Positions are shown in inches while the program is in inches. It is the panel's only feed.
class StatusReadouts final : public MotionSink {
public:
    explicit StatusReadouts(RunStatusDisplay &display) : display_(display) {}

    void runStarted(const RunPlan &plan) override;
    void passing(const Point3 &point) override;
    void positionSet(const Point3 &) override {}
    void rapidMoved(const Point3 &end) override { showPosition(end); }
    void fedTo(const Point3 &end, double) override { showPosition(end); }
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override;
    void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                    double radius, double endNormal, double feed) override;
    void toolChanged(const ToolSelection &tool) override;
    void spindleSpeedChanged(int rpm) override;
    void feedChanged(double programFeed) override;
    void feedModeChanged(FeedMode mode) override;
    void unitsChanged(Units units) override;
    void distanceModeChanged(DistanceMode mode) override;
    void runStateChanged(int state) override;

private:
    void showPosition(const Point3 &point);
    // An arc nobody followed on its way is shown along its polyline all the same, so that the
    // read-outs pass through the same points in every run.
    void showArc(const CircularMove &move);

    RunStatusDisplay &display_;
    bool inches_ = false;
    bool followed_ = false; // the points of the current move were shown on its way
};

} // namespace ruvize
