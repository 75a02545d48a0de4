/*
 * Runs a short program through the controller and the executor and keeps the resulting moves as
 * text that a test can compare whole. The lines go into an in-memory program that the controller
 * reads, and the executor reports what it carries out to a logging sink. Each run replaces the
 * program and empties the log first, so one object can run several programs in turn, while the
 * controller, executor and machine live on between them.
 */
#pragma once

#include "interpreter/cycle_units.h"
#include "interpreter/motion_executor.h"
#include "interpreter/motion_sink.h"
#include "interpreter/program_access.h"
#include "interpreter/run_controller.h"
#include "machine/component_factory.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "tests/interpreter/recording_sink.h"
#include "tests/support/scripted_platform.h"

#include <cmath>
#include <string>
#include <vector>

namespace ruvize::testing {

// A program given as plain lines, with a tool table.
class LinesProgram final : public ProgramAccess {
public:
    std::size_t lineCount() const override { return lines.size(); }
    // The view points into lines, so it is valid only until lines changes; index must be below
    // lineCount().
    std::string_view line(std::size_t index) const override { return lines[index]; }
    // The tool number is the index itself, so it must lie between 0 and 8.
    ToolData tool(int number) const override { return tools[number]; }

    std::vector<std::string> lines;
    ToolData tools[9];
};

// Everything the executor carried out, as text: "R(x,y,z)", "F(x,y,z)",
// "A(cx,cy,cz|from>to|r)" with angles in degrees, "H(cx,cy,cz|from>to|r|endZ)", "D2", "T1",
// "Sp1".
class MoveLog final : public MotionSink {
public:
    void positionSet(const Point3 &) override {}
    void rapidMoved(const Point3 &end) override { add("R" + point(end)); }
    void fedTo(const Point3 &end, double) override { add("F" + point(end)); }
    void arcMoved(Plane, const Point3 &centre, double startAngle, double endAngle, double radius,
                  double) override
    {
        constexpr double degrees = 180.0 / 3.14159265358979323846;
        // The closing bracket of the centre is cut off so that angles and radius go inside the
        // same pair. A half circle from angle 0 to minus pi round (80,90,90) with radius 10 gives
        // A(80,90,90|0>-180|10).
        add("A" + point(centre).substr(0, point(centre).size() - 1) + "|" +
            number(startAngle * degrees) + ">" + number(endAngle * degrees) + "|" + number(radius) +
            ")");
    }
    void helixMoved(Plane, const Point3 &centre, double startAngle, double endAngle, double radius,
                    double endNormal, double) override
    {
        constexpr double degrees = 180.0 / 3.14159265358979323846;
        add("H" + point(centre).substr(0, point(centre).size() - 1) + "|" +
            number(startAngle * degrees) + ">" + number(endAngle * degrees) + "|" + number(radius) +
            "|" + number(endNormal) + ")");
    }
    void dwelled(double seconds) override { add("D" + number(seconds)); }
    void toolChanged(const ToolSelection &tool) override { add("T" + std::to_string(tool.tool)); }
    void spindleSwitched(int direction, int) override { add("Sp" + std::to_string(direction)); }
    void coolantSwitched(bool) override {}

    std::string text() const
    {
        std::string all;
        // The space goes in only once there is text, so there is no leading blank, and an empty
        // log gives an empty string.
        for (const std::string &e : events)
            all += (all.empty() ? "" : " ") + e;
        return all;
    }
    void clear() { events.clear(); }

    std::vector<std::string> events;

private:
    static std::string point(const Point3 &p)
    {
        return "(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ")";
    }
    void add(std::string event) { events.push_back(std::move(event)); }
};

// A run controller with the cycles and compensation installed, on a machine without
// components; moves are logged instead of drawn.
class CycleRun {
public:
    explicit CycleRun(const ComponentFactory &factory = ComponentFactory::standard())
        : machine(clock, ports, messages, settings, factory)
    {
        installCyclesAndCompensation(controller);
        controller.setProgram(&program);
        controller.setShowsEndingMessage(false);
        executor.addSink(&log);
        program.tools[1] = ToolData{1, true, 4.0, 0.0};
        program.tools[2] = ToolData{1, true, 10.0, 0.0};
        program.tools[3] = ToolData{1, true, 0.0, 0.0};
    }

    // Runs the lines after a set-up that allows positions from -500 to 500 on every axis and
    // puts the tool at (0, 0, 20); the log holds what followed the set-up.
    RunOutcome run(const std::vector<std::string> &lines)
    {
        program.lines = {"N1 G50 X500 Y500 Z500", "N2 G00 X0 Y0 Z20 F100"};
        program.lines.insert(program.lines.end(), lines.begin(), lines.end());
        log.clear();
        // The set-up logs one entry, the rapid of N2, since positionSet adds nothing. Another
        // logged move in the set-up needs a higher count here.
        setUpMoves = 1;
        RunOutcome outcome = controller.run(RunMode::Simulate);
        // A run that ends before logging anything leaves an empty list; the limit keeps the erased
        // range inside it.
        log.events.erase(log.events.begin(),
                         log.events.begin() + std::min<std::size_t>(setUpMoves, log.events.size()));
        return outcome;
    }

    std::string moves() const { return log.text(); }

    // Members are built in the order declared: the machine takes the four before it, the executor
    // takes the machine, and the controller takes the executor, so this order must stay.
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes messages;
    const Settings settings;
    Machine machine;
    MotionExecutor executor{machine};
    RunController controller{executor, messages};
    LinesProgram program;
    MoveLog log;

private:
    std::size_t setUpMoves = 0;
};

} // namespace ruvize::testing
