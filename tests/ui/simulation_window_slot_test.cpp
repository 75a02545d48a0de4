/*
 * Drives the slot through its view commands and directly with open() and closed(), using a real
 * program and canvas model but fake platform windows. Opening a window asks the factory for hosts,
 * has them shown, enters the window and its status panel in the program's window list and reports
 * the window to the observer. Closing undoes this: the hosts are destroyed, the list entries
 * become null and the observer gets null. The factory's counters let the tests tell a reused
 * window from a newly created one.
 */
#include "ui/simulation_window_slot.h"

#include "document/nc_program.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/menu_table.h"
#include "ui/program_canvas_model.h"

#include "fake_canvas_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ruvize {
namespace {

// Platform windows on fake canvases; records what the slot asked of them.
class FakeHostFactory final : public SimulationHostFactory {
public:
    // The slot gets plain pointers; the factory keeps ownership, so they stay valid only until
    // destroySimulationHosts() runs or the next creation replaces them.
    Hosts createSimulationHosts() override
    {
        ++created;
        window = std::make_unique<testing::FakeSimulationHost>(500, 400);
        panel = std::make_unique<testing::FakeWindowHost>(83, 221);
        return {window.get(), panel.get()};
    }
    void showSimulationHosts() override { ++shown; }
    void destroySimulationHosts() override
    {
        ++destroyed;
        window.reset();
        panel.reset();
    }
    std::unique_ptr<testing::FakeSimulationHost> window;
    std::unique_ptr<testing::FakeWindowHost> panel;
    int created = 0;
    int shown = 0;
    int destroyed = 0;
};

class SimulationWindowSlotTest : public ::testing::Test {
protected:
    // This body runs before the members are destroyed. It empties the program's window list first,
    // because the slot and its window are destroyed before the program that points to them.
    ~SimulationWindowSlotTest() override { program.windows() = {}; }
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs dialogs;
    testing::TempDir directory;
    NcProgram program{messages, dialogs, directory.path()};
    ProgramCanvasModel model{program, {}};
    FakeHostFactory factory;
    std::vector<SimulationWindow *> observed; // outlives the slot, which reports its closing
    // Declared after the program, model and factory it refers to, so it is destroyed before them.
    SimulationWindowSlot slot{program, model, factory};
    CommandTable commands;
};

TEST_F(SimulationWindowSlotTest, ViewCommandsOpenAWindowOfTheirKindOnlyWhenNoneIsOpen)
{
    slot.observe([this](SimulationWindow *w) { observed.push_back(w); });
    slot.bindViewCommands(commands);
    ASSERT_TRUE(commands.run(command::kSimulationIso));
    ASSERT_NE(slot.window(), nullptr);
    EXPECT_EQ(slot.window()->kind(), ViewKind::Isometric);
    EXPECT_EQ(slot.window()->width(), 500);
    EXPECT_EQ(factory.shown, 1);
    EXPECT_EQ(program.windows().simulation, slot.window());
    EXPECT_EQ(program.windows().statusPanel, &slot.window()->statusPanel());
    // The panel is 83 wide and sits flush with the right edge of the 500 wide window: 500 - 83 =
    // 417.
    EXPECT_EQ(factory.window->panelRect, (PixelRect{417, 0, 500, 221}));
    EXPECT_EQ(observed, std::vector<SimulationWindow *>{slot.window()});

    SimulationWindow *first = slot.window();
    commands.run(command::kSimulationTop); // one is open: nothing happens
    EXPECT_EQ(slot.window(), first);
    EXPECT_EQ(factory.created, 1);
}

TEST_F(SimulationWindowSlotTest, AClosedWindowIsForgottenAndOpensAgainWithTheChosenKind)
{
    slot.observe([this](SimulationWindow *w) { observed.push_back(w); });
    slot.bindViewCommands(commands);
    slot.open(ViewKind::Top);
    slot.closed();
    EXPECT_EQ(slot.window(), nullptr);
    EXPECT_EQ(program.windows().simulation, nullptr);
    EXPECT_EQ(program.windows().statusPanel, nullptr);
    EXPECT_EQ(factory.destroyed, 1);
    // One report for opening and one for closing; the check must stop the test here, since the
    // next line reads the second entry.
    ASSERT_EQ(observed.size(), 2u);
    EXPECT_EQ(observed[1], nullptr);
    // The document's notifications go nowhere while it is closed.
    program.newProgram();

    commands.run(command::kSimulationParallel);
    ASSERT_NE(slot.window(), nullptr);
    EXPECT_EQ(slot.window()->kind(), ViewKind::Parallel);
    EXPECT_EQ(factory.created, 2);
    // A new panel starts from its initial values.
    EXPECT_EQ(slot.window()->statusPanel().rowText(7), "X0.00");
}

} // namespace
} // namespace ruvize
