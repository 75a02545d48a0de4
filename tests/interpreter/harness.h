#pragma once

#include "interpreter/line_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/move_listing.h"
#include "interpreter/run_controller.h"
#include "interpreter/run_displays.h"
#include "interpreter/simulation_view.h"
#include "interpreter/status_readouts.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "platform/single_step_dialog.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "ui/canvas/simulation_animator.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ruvize::testing {

// What the machine components were told, in order ("MoveTo -1.0000 ...", "Home", ...).
struct ComponentLog {
    std::vector<std::string> calls;
    void add(const std::string &call) { calls.push_back(call); }
    int polls = 0;
    int jogUpdates = 0;
    // When set, homing fails with this fault.
    const char *homeFault = nullptr;
};

// A factory whose "None" choices record their calls in the log.
ComponentFactory recordingFactory(ComponentLog &log);

// A view with a fixed scale (pixels per millimetre) that records its drawing.
class RecordingView final : public SimulationView {
public:
    explicit RecordingView(double scale = 1.0) : scale_(scale) {}
    ViewPixel project(double x, double y, double z) override;
    void drawPath(ViewPixel from, ViewPixel to, PathColour colour) override;
    void drawToolMark(ViewPixel at) override;
    void buildToolOutline(int toolType, double diameter) override;
    bool stopRequested() override;
    void refresh() override { ++refreshes; }

    struct Path {
        ViewPixel from, to;
        PathColour colour;
    };
    std::vector<Path> paths;
    std::vector<ViewPixel> marks;
    std::vector<std::pair<int, double>> outlines;
    int refreshes = 0;
    int stopChecks = 0;
    // The stop check that answers true (1-based); 0 never.
    int stopAtCheck = 0;

private:
    double scale_;
};

class RecordingStatus final : public RunStatusDisplay {
public:
    void showX(double v) override { shown.push_back("X " + format(v)); }
    void showY(double v) override { shown.push_back("Y " + format(v)); }
    void showZ(double v) override { shown.push_back("Z " + format(v)); }
    void showSpindleSpeed(int rpm) override { shown.push_back("S " + std::to_string(rpm)); }
    void showDistanceMode(DistanceMode m) override
    {
        shown.push_back("D " + std::to_string(static_cast<int>(m)));
    }
    void showUnits(Units u) override
    {
        shown.push_back("U " + std::to_string(static_cast<int>(u)));
    }
    void showFeedMode(FeedMode m) override
    {
        shown.push_back("FM " + std::to_string(static_cast<int>(m)));
    }
    void showFeed(double f) override { shown.push_back("F " + format(f)); }
    void showRunState(int state) override { shown.push_back("R " + std::to_string(state)); }
    void showTool(int tool) override { shown.push_back("T " + std::to_string(tool)); }
    static std::string format(double v);
    // The X, Y and Z read-outs of what was shown, in order.
    std::vector<std::string> positions() const
    {
        std::vector<std::string> rows;
        for (const std::string &row : shown)
            if (row[0] == 'X' || row[0] == 'Y' || row[0] == 'Z')
                rows.push_back(row);
        return rows;
    }
    std::vector<std::string> shown;
};

class RecordingEditor final : public RunEditorLink {
public:
    std::size_t caretLine() override { return caret; }
    void markExecuting(std::size_t line) override { marked.push_back(line); }
    void selectLine(std::size_t line) override { selected.push_back(line); }
    std::size_t caret = 0;
    std::vector<std::size_t> marked;
    std::vector<std::size_t> selected;
};

class ScriptedSingleStep final : public SingleStepDialog {
public:
    SingleStepAnswer ask() override
    {
        ++asked;
        if (answers.empty())
            return SingleStepAnswer::Next;
        SingleStepAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<SingleStepAnswer> answers;
    int asked = 0;
};

// One machine, executor and run controller over a program of plain lines; the toolpath is
// listed as the `moves` verb lists it.
struct RunHarness {
    explicit RunHarness(bool recordComponents = false);

    // Runs the lines and gives the toolpath followed by "end LINE MESSAGE".
    std::string run(const std::vector<std::string> &lines, RunMode mode = RunMode::Simulate);
    // Hooks the view's animator (at the simulation speed) and the panel's read-outs on the
    // executor, as a windowed run has them, for the runs and the calls that follow.
    void show(SimulationView *view, RunStatusDisplay *status = nullptr);
    // The animator, while a view is shown.
    SimulationAnimator &animator() { return *animator_; }
    // The message that ended the last run.
    std::string message() const { return outcome.message; }

    ComponentLog log;
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes boxes;
    ComponentFactory factory;
    const Settings settings;
    std::unique_ptr<Machine> machine;
    std::unique_ptr<MotionExecutor> executor;
    std::unique_ptr<RunController> controller;
    LineProgram program;
    MoveListing moves;
    RunOutcome outcome;
    // The animation speed of the view shown next.
    double simulationSpeed = kDefaultSimulationSpeed;

private:
    std::optional<SimulationAnimator> animator_;
    std::optional<StatusReadouts> readouts_;
};

// The usual start of a test program: the work origin and a tool 1 of 6 mm.
inline const std::string kOrigin = "N1G50X100Y100Z100";

} // namespace ruvize::testing
