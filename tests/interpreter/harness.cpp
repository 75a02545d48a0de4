/*
 * Sets up a complete simulated run for the interpreter tests and turns what happened into text
 * that a test can compare. The recording factory registers components that do no work and write
 * the calls they get into one shared ComponentLog. RunHarness builds the machine with either that
 * factory or the default one, then the executor on the machine and the controller on the executor.
 * A run passes its lines through the controller to the executor, whose sinks collect the toolpath.
 * show() swaps the animator and read-outs among those sinks between runs.
 */
#include "harness.h"

#include "machine/null_components.h"

#include <cmath>
#include <cstdio>

namespace ruvize::testing {
namespace {

// Each value brings its own leading space, so the result can follow a call name directly: 1 and 2
// give " 1.0000 2.0000".
std::string numbers(std::initializer_list<double> values)
{
    std::string text;
    for (double v : values)
        text += " " + RecordingStatus::format(v);
    return text;
}

// Polls are counted, not listed, so the number of polls does not disturb the order of calls a test
// compares.
class LoggingInterface final : public InterfaceComponent {
public:
    LoggingInterface(MachineContext &c, ComponentLog &log) : InterfaceComponent(c), log_(log) {}
    int Initialise() override { return 1; }
    int Reset() override
    {
        log_.add("Reset");
        return 1;
    }
    int CheckEmergencyStop() override { return 0; }
    int CheckLimitSwitches(int, int, int) override { return 0; }
    void Poll() override { ++log_.polls; }

private:
    ComponentLog &log_;
};

// The position reads 0 on every axis whatever moves were logged, and the axes report themselves
// homed from the start.
class LoggingAxes final : public AxesComponent {
public:
    LoggingAxes(MachineContext &c, ComponentLog &log) : AxesComponent(c), log_(log)
    {
        rapidFeedRate = 2000.0;
    }
    int Home() override
    {
        // Logged before the fault is looked at, so a failed homing also appears in the list.
        log_.add("Home");
        if (log_.homeFault) {
            context_.fault.set(log_.homeFault);
            return 1;
        }
        return 0;
    }
    void JogX(double) override {}
    void JogY(double) override {}
    void JogZ(double) override {}
    int MoveTo(double x, double y, double z, double f) override
    {
        log_.add("MoveTo" + numbers({x, y, z, f}));
        return 0;
    }
    // A helix adds where it ends in Z.
    int MoveArc(double cx, double cy, double cz, double a0, double a1, double r, double f,
                double endZ) override
    {
        // An exact comparison is enough here: a flat arc has endZ equal to cz and gets no suffix,
        // while cz -30 with endZ -34 adds " to -34.0000".
        log_.add("MoveArc" + numbers({cx, cy, cz, a0, a1, r, f}) +
                 (endZ != cz ? " to" + numbers({endZ}) : ""));
        return 0;
    }
    double GetX() override { return 0; }
    double GetY() override { return 0; }
    double GetZ() override { return 0; }
    int IsHomed() override { return 1; }
    void UpdateJog() override { ++log_.jogUpdates; }
    void Stop() override { log_.add("AxesStop"); }
    void AttachInterface(InterfaceComponent *) override {}

private:
    ComponentLog &log_;
};

class LoggingSpindle final : public SpindleComponent {
public:
    LoggingSpindle(MachineContext &c, ComponentLog &log) : SpindleComponent(c), log_(log) {}
    void Jog(double) override {}
    double MeasureSpeed(double) override { return 0; }
    int SetSpeed(double rpm) override
    {
        log_.add("SetSpeed" + numbers({rpm}));
        return 0;
    }
    void Stop() override { log_.add("SpindleStop"); }
    int Reverse() override { return 0; }
    void UpdateJog() override {}
    void AttachInterface(InterfaceComponent *) override {}

private:
    ComponentLog &log_;
};

// CurrentTool stays 0 after a change; the log is the only trace of which tool was asked for.
class LoggingChanger final : public ToolChangerComponent {
public:
    LoggingChanger(MachineContext &c, ComponentLog &log) : ToolChangerComponent(c), log_(log) {}
    int Initialise() override { return 0; }
    int ChangeTool(int tool) override
    {
        log_.add("ChangeTool " + std::to_string(tool));
        return 0;
    }
    int CurrentTool() override { return 0; }
    void Stop() override { log_.add("ChangerStop"); }
    void AttachInterface(InterfaceComponent *) override {}

private:
    ComponentLog &log_;
};

class LoggingMCodes final : public MCodeComponent {
public:
    LoggingMCodes(MachineContext &c, ComponentLog &log) : MCodeComponent(c), log_(log) {}
    void DoMCode(int code) override { log_.add("DoMCode " + std::to_string(code)); }
    void AttachInterface(InterfaceComponent *) override {}

private:
    ComponentLog &log_;
};

} // namespace

std::string RecordingStatus::format(double v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string text = buffer;
    // A tiny negative such as -0.00001 prints as "-0.0000"; dropping the sign keeps rounding noise
    // out of the expected texts.
    return text == "-0.0000" ? "0.0000" : text;
}

// The creators hold the log by reference, so it must outlive the factory and every component made
// from it.
ComponentFactory recordingFactory(ComponentLog &log)
{
    ComponentFactory factory;
    factory.interfaces.add(kNoComponent, [&log](MachineContext &c) {
        return std::make_unique<LoggingInterface>(c, log);
    });
    factory.axes.add(kNoComponent,
                     [&log](MachineContext &c) { return std::make_unique<LoggingAxes>(c, log); });
    factory.spindles.add(kNoComponent, [&log](MachineContext &c) {
        return std::make_unique<LoggingSpindle>(c, log);
    });
    factory.toolChangers.add(kNoComponent, [&log](MachineContext &c) {
        return std::make_unique<LoggingChanger>(c, log);
    });
    factory.mCodes.add(kNoComponent, [&log](MachineContext &c) {
        return std::make_unique<LoggingMCodes>(c, log);
    });
    return factory;
}

// Pixel Y grows downwards, so Y is negated, and so is Z for the gauge: at scale 1, Z-20 gives a
// gauge of 20.
ViewPixel RecordingView::project(double x, double y, double z)
{
    auto pixel = [this](double v) { return static_cast<int>(std::lround(v * scale_)); };
    return {pixel(x), -pixel(y), -pixel(z)};
}

void RecordingView::drawPath(ViewPixel from, ViewPixel to, PathColour colour)
{
    paths.push_back({from, to, colour});
}

void RecordingView::drawToolMark(ViewPixel at)
{
    marks.push_back(at);
}

void RecordingView::buildToolOutline(int toolType, double diameter)
{
    outlines.push_back({toolType, diameter});
}

bool RecordingView::stopRequested()
{
    ++stopChecks;
    // Equality makes the answer true for a single check: with stopAtCheck 3, the third check stops
    // and the fourth says false again. The count carries on from run to run.
    return stopAtCheck != 0 && stopChecks == stopAtCheck;
}

// The factory can take the log in the initialiser list because the log is declared before it and
// so already exists.
RunHarness::RunHarness(bool recordComponents)
    : factory(recordComponents ? recordingFactory(log) : ComponentFactory())
{
    machine = std::make_unique<Machine>(clock, ports, boxes, settings, factory);
    executor = std::make_unique<MotionExecutor>(*machine);
    controller = std::make_unique<RunController>(*executor, boxes);
    controller->setProgram(&program);
    executor->addSink(&moves);
    ToolData tool;
    tool.type = 1;
    tool.used = true;
    tool.diameter = 6.0;
    tool.lengthOffset = 0.0;
    program.setTool(1, tool);
    program.setTool(2, ToolData{2, true, 10.0, 10.0});
}

void RunHarness::show(SimulationView *view, RunStatusDisplay *status)
{
    // The executor was given pointers to the objects inside the optionals, so they are taken off
    // it before reset() destroys them. Calling with two nulls just detaches both.
    if (animator_)
        executor->removeSink(&*animator_);
    if (readouts_)
        executor->removeSink(&*readouts_);
    animator_.reset();
    readouts_.reset();
    if (view) {
        animator_.emplace(*view, clock, simulationSpeed);
        executor->addSink(&*animator_);
    }
    if (status) {
        readouts_.emplace(*status);
        executor->addSink(&*readouts_);
    }
}

std::string RunHarness::run(const std::vector<std::string> &lines, RunMode mode)
{
    program.lines() = lines;
    // Only the move listing starts again; the component log and whatever a shown view or status
    // recorded add up over the runs of one harness.
    moves.clear();
    outcome = controller->run(mode);
    // The outcome's line counts from 0 and the text from 1: an M02 at index 3 gives "end 4 M02
    // PROGRAM END". A run that ended on no line gives 0.
    return moves.text() + "end " + std::to_string(outcome.hasLine ? outcome.line + 1 : 0) + " " +
           outcome.message;
}

} // namespace ruvize::testing
