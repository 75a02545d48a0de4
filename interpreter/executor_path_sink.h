#pragma once

#include "interpreter/tool_path.h"

namespace ruvize {

class Interpreter;

// Sends the moves of cycles and cutter compensation to the run's motion executor, at the feed
// of the interpreter's modal state (which a cycle's feeds change).
class ExecutorPathSink final : public ToolPathSink {
public:
    explicit ExecutorPathSink(Interpreter &interpreter) : interpreter_(interpreter) {}

    void rapidTo(const PathPoint &end) override;
    void feedTo(const PathPoint &end) override;
    // Also shown on the status panel, in the program's units.
    void setFeed(double feed) override;
    void arcByVectors(int direction, const PathPoint &centre, PlaneVector start, PlaneVector end,
                      double endZ) override;
    void dwell(double seconds) override;
    void spindleOff() override;
    // The spindle component reverses and waits until it runs the other way, in every run mode.
    void spindleReverse() override;
    bool stopped() const override;

private:
    Interpreter &interpreter_;
};

} // namespace ruvize
