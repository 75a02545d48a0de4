#pragma once

#include "interpreter/motion_sink.h"
#include "platform/worker_pool.h"
#include "stock/cut_warnings.h"
#include "stock/height_map.h"
#include "stock/job_time.h"
#include "stock/stock_cut.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace ruvize {

struct CircularMove;

class ProgramAccess;

// The cut part of a run: fed with the run's moves, it cuts them out of the stock's height map
// with the tool in the spindle, warns of cuts that would break a tool or harm the machine,
// and adds up the path lengths and the job time.
class StockSimulation final : public MotionSink {
public:
    // The 1-based program line of the block whose moves come next.
    using LineSource = std::function<std::size_t()>;

    // The box must be one HeightMap::refusal() accepts; the program's tools cut.
    StockSimulation(const StockBounds &box, double resolution, const ProgramAccess &program,
                    const MachineTiming &timing, unsigned helpers);

    void setLineSource(LineSource source) { lineOf_ = std::move(source); }

    void positionSet(const Point3 &position) override;
    void rapidMoved(const Point3 &end) override;
    void fedTo(const Point3 &end, double feed) override;
    void arcMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                  double radius, double feed) override;
    void helixMoved(Plane plane, const Point3 &centre, double startAngle, double endAngle,
                    double radius, double endNormal, double feed) override;
    void dwelled(double seconds) override;
    void toolChanged(const ToolSelection &tool) override;
    void spindleSwitched(int direction, int rpm) override;
    void coolantSwitched(bool) override {}

    // Cuts the moves still queued; the map and the warnings are then up to date.
    void flush();

    const HeightMap &map() const { return map_; }
    const CutWarnings &warnings() const { return warnings_; }
    double removedVolume() const { return removedVolume_; }
    double rapidLength() const { return rapidLength_; }
    double feedLength() const { return feedLength_; }
    double jobSeconds() const { return jobTime_.seconds(); }

private:
    // An arc, or a helix whose normal coordinate runs to its end height with the angle.
    void circularMove(const CircularMove &move, double feed);

    // What a queued move needs for its warnings once its volume is known.
    struct Queued {
        std::size_t line;
        bool rapid;
        bool spindleStopped;
        bool undefinedTool;
        int tool;
    };
    void cut(const Point3 &from, const Point3 &to, bool rapid, std::size_t line);
    void checkDepth(const Point3 &from, const Point3 &to, std::size_t line);
    void warnAbout(const Queued &move, const MoveCut &cut);
    std::size_t currentLine() const { return lineOf_ ? lineOf_() : 0; }

    HeightMap map_;
    WorkerPool pool_;
    StockCut stockCut_;
    const ProgramAccess &program_;
    LineSource lineOf_;
    CutWarnings warnings_;
    std::vector<Queued> queued_;
    JobTime jobTime_;

    Point3 position_;
    int tool_ = 0;
    // None while the tool in the spindle is not defined.
    std::optional<Cutter> cutter_;
    bool spindleOn_ = false;
    double removedVolume_ = 0.0;
    double rapidLength_ = 0.0;
    double feedLength_ = 0.0;
    // Half a cell: arcs are cut as chords whose sagitta is below a quarter cell, and the
    // depth below the stock is reported from a hundredth of a millimetre.
    double chordSagitta_ = 0.0;
};

} // namespace ruvize
