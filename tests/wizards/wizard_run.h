#pragma once

#include "document/nc_program.h"
#include "interpreter/cycle_units.h"
#include "interpreter/document_program.h"
#include "interpreter/motion_executor.h"
#include "interpreter/run_controller.h"
#include "machine/component_factory.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ruvize::testing {

// An editor that only keeps its caret, which the document moves to every inserted line.
class CaretEditor final : public EditorView {
public:
    int caretLine() const override { return line; }
    void setCaretLine(int value) override { line = value; }
    void setCaret(int lineValue, int) override { line = lineValue; }
    void redrawLine(int) override {}
    bool editing() const override { return false; }
    void deferPainting(bool) override {}
    void refresh() override {}
    int line = -1;
};

// A program document with an open editor, whose lines a simulation run executes as the
// Simulate command does, with the cycles and cutter compensation.
class WizardRun {
public:
    WizardRun() : program(messages, dir.path()), machine(clock, ports, runMessages, settings)
    {
        viewed.windows().editor = &editor;
        installCyclesAndCompensation(controller);
        controller.setProgram(&access);
        controller.setShowsEndingMessage(false);
    }

    // Inserts texts at the caret, numbered as a wizard inserts them.
    void insert(const std::vector<std::string> &texts)
    {
        for (const std::string &text : texts)
            ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, text, LineNumbering::Numbered))
                << text;
    }
    void defineTool(int number, double diameter, double lengthOffset = 0.0)
    {
        program.toolTable()[number - 1] = ToolEntry{ToolType::End, diameter, lengthOffset};
    }
    // The message that ended a simulation run of the program.
    std::string simulate()
    {
        outcome = controller.run(RunMode::Simulate);
        return outcome.message;
    }
    std::string listing() const
    {
        std::string all;
        for (int i = 0; i < program.lineCount(); ++i)
            all += program.line(i) + "\n";
        return all;
    }

    TempDir dir;
    ScriptedMessageBoxes messages;
    NcProgram program;
    CaretEditor editor;
    ViewedDocument viewed{program};
    VirtualClock clock{1000};
    AbsentBoard ports;
    ScriptedMessageBoxes runMessages;
    Settings settings{dir.path().string()};
    Machine machine;
    MotionExecutor executor{machine};
    RunController controller{executor, runMessages};
    DocumentProgram access{program};
    RunOutcome outcome;
};

} // namespace ruvize::testing
