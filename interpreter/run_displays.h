#pragma once

#include "nc/vocabulary.h"

#include <cstddef>

namespace ruvize {

// The status panel's read-outs that a run keeps current, all through one StatusReadouts sink.
// Absent while the panel is.
class RunStatusDisplay {
public:
    virtual ~RunStatusDisplay() = default;
    virtual void showX(double value) = 0;
    virtual void showY(double value) = 0;
    virtual void showZ(double value) = 0;
    virtual void showSpindleSpeed(int rpm) = 0;
    // 0 absolute, 1 incremental.
    virtual void showDistanceMode(DistanceMode mode) = 0;
    // 0 millimetres, 1 inches.
    virtual void showUnits(Units units) = 0;
    // 0 per minute ("Per Min"), 1 per revolution ("Per Rev").
    virtual void showFeedMode(FeedMode mode) = 0;
    // The F value as the program writes it.
    virtual void showFeed(double feed) = 0;
    // The run state row: halted, paused (waiting for the operator) or running. A display
    // without the row ignores it.
    static constexpr int kHalted = 0;
    static constexpr int kPaused = 1;
    static constexpr int kRunning = 2;
    virtual void showRunState(int) {}
    // The tool in the spindle, after each tool change.
    virtual void showTool(int) {}
};

// What a run needs of the G-code editor: its caret and its line marks. Absent while the
// editor window is closed.
class RunEditorLink {
public:
    virtual ~RunEditorLink() = default;
    // 0-based document line of the caret.
    virtual std::size_t caretLine() = 0;
    // Marks the line whose block is being executed.
    virtual void markExecuting(std::size_t line) = 0;
    // Selects a line at the end of a run (the line after the last block executed).
    virtual void selectLine(std::size_t line) = 0;
};

// Opens the Tools dialog at a tool, so that a tool selected by T but not defined yet can be
// defined on the spot.
class ToolEditor {
public:
    virtual ~ToolEditor() = default;
    virtual void editTools(int tool) = 0;
};

} // namespace ruvize
