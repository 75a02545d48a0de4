/*
 * Plays scripted sessions with the tool dialog and compares the tool table afterwards. A script is
 * handed to whenOpened before the dialog is started, works on the open window and ends it; the run
 * then returns 1 for OK or Enter and 0 for Cancel. Edits collect in a working copy that reaches
 * the table on OK. The dialog counts tools from 1 and the table from 0, so index 2 means table[1],
 * and the table holds millimetres whatever unit is shown.
 */
#include "document/nc_program.h"
#include "document/tool_table.h"
#include "support/fake_dialog_host.h"
#include "support/temp_dir.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/tools_dialog.h"
#include "ui/shell/scroll_codes.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;

// Adding 1000 to a field's id gives the id of its spin control, as in kIndex + 1000.
constexpr int kIndex = 100, kType = 101, kDiameter = 102, kLength = 103;

class ToolsDialog : public ::testing::Test {
protected:
    // Tool 2 gets plain millimetre values; tool 5 gets 25.4 and 50.8, which read as 1 and 2 in
    // inches.
    ToolsDialog()
    {
        table[1] = {ToolType::Drill, 6.0, 25.0};
        table[4] = {ToolType::BallNose, 25.4, 50.8};
    }
    FakeDialogHost host;
    ToolTable table;
};

TEST_F(ToolsDialog, OpensAtTheStartIndexWithThatToolsValues)
{
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Tools");
        EXPECT_EQ(w.controlText(kIndex), "2");
        EXPECT_EQ(w.controlText(kType), "Drill");
        // The position in this list is what choose() takes: 0 is End, 1 Drill, 2 Bore and 6, the
        // last, Not Used.
        EXPECT_EQ(w.at(kType).items.size(), 7u);
        EXPECT_EQ(w.at(kType).items[6], "Not Used");
        EXPECT_EQ(w.controlText(kDiameter), "6");
        EXPECT_EQ(w.controlText(kLength), "25");
        EXPECT_EQ(w.focused(), kIndex);
        EXPECT_TRUE(w.at(kIndex).textSelected);
        w.click(kCancelId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 0);
}

TEST_F(ToolsDialog, InchProgramsShowAndTakeInches)
{
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(kDiameter), "1");
        EXPECT_EQ(w.controlText(kLength), "2");
        w.type(kDiameter, "0.5");
        w.click(kOkId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Inches, 5), 1);
    // 0.5 inch times 25.4 gives 12.7 mm. The length was not touched and must survive the way to
    // inches and back, 50.8 to 2 to 50.8.
    EXPECT_NEAR(table[4].diameter, 12.7, 1e-12);
    EXPECT_NEAR(table[4].lengthOffset, 50.8, 1e-12);
    EXPECT_EQ(table[4].type, ToolType::BallNose);
}

TEST_F(ToolsDialog, SwitchingToolsKeepsTypedValuesInTheWorkingCopyUntilCancel)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(kDiameter, "8");
        w.choose(kType, 2); // Bore
        w.type(kIndex, "5");
        // A typed index has no effect until the field loses the focus; then the values of tool 2
        // go into the working copy and those of tool 5 are shown.
        w.focusOn(kLength); // leaving the index field switches
        EXPECT_EQ(w.controlText(kType), "Ball nose");
        EXPECT_EQ(w.controlText(kDiameter), "25.4");
        // A spin step switches tools at once, without a change of focus, so the way back passes
        // tools 4 and 3 and ends at the values typed before.
        w.spin(kIndex + 1000, scroll::kLineDown); // 4
        w.spin(kIndex + 1000, scroll::kLineDown); // 3
        w.spin(kIndex + 1000, scroll::kLineDown); // 2
        EXPECT_EQ(w.controlText(kIndex), "2");
        EXPECT_EQ(w.controlText(kType), "Bore");
        EXPECT_EQ(w.controlText(kDiameter), "8");
        w.click(kCancelId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 0);
    EXPECT_EQ(table[1].type, ToolType::Drill);
    EXPECT_EQ(table[1].diameter, 6.0);
}

TEST_F(ToolsDialog, OkStoresTheShownToolAndEveryToolEditedBefore)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(kDiameter, "8");
        w.type(kIndex, "3");
        // Leaving the index field saves the 8 for tool 2 and shows tool 3, so the edits that
        // follow land in table[2].
        w.focusOn(kType);
        w.choose(kType, 0); // End
        w.type(kDiameter, "10");
        w.type(kLength, "30");
        w.click(kOkId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 1);
    EXPECT_EQ(table[1].diameter, 8.0);
    EXPECT_EQ(table[1].type, ToolType::Drill);
    EXPECT_EQ(table[2].type, ToolType::End);
    EXPECT_EQ(table[2].diameter, 10.0);
    EXPECT_EQ(table[2].lengthOffset, 30.0);
}

TEST_F(ToolsDialog, EnterRightAfterTypingAnIndexKeepsTheShownValuesWithTheirTool)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(kDiameter, "8");
        w.type(kIndex, "5"); // tool 2's values still show
        // Enter accepts while the index field still has the focus, so no switch has taken place;
        // storing the shown values under the typed 5 would overwrite the ball nose.
        w.pressEnter();
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 1);
    EXPECT_EQ(table[1].diameter, 8.0);
    EXPECT_EQ(table[1].type, ToolType::Drill);
    EXPECT_EQ(table[4].type, ToolType::BallNose); // tool 5 is not overwritten
    EXPECT_EQ(table[4].diameter, 25.4);
}

TEST_F(ToolsDialog, AnIndexOutsideOneToEightChangesNothingAndOkRefusesIt)
{
    host.whenOpened([this](FakeDialogWindow &w) {
        w.type(kIndex, "9");
        w.focusOn(kDiameter);
        // Index 9 names no tool, so tool 2 stays on show; OK then reports the range and puts the
        // focus back on the index.
        EXPECT_EQ(w.controlText(kDiameter), "6");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(w.focused(), kIndex);
        EXPECT_EQ(host.messages().texts(), (std::vector<std::string>{"Value out of range"}));
        w.spin(kIndex + 1000, scroll::kLineUp); // clamped to 8
        EXPECT_EQ(w.controlText(kIndex), "8");
        EXPECT_EQ(w.controlText(kType), "Not Used");
        w.click(kCancelId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 0);
}

TEST_F(ToolsDialog, InvalidDiameterKeepsTheDialogOpen)
{
    host.whenOpened([this](FakeDialogWindow &w) {
        // The whole text has to be a number; the leading 6 is not enough.
        w.type(kDiameter, "6mm");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_TRUE(w.at(kDiameter).textSelected);
        EXPECT_EQ(host.messages().texts(), (std::vector<std::string>{"Invalid number"}));
        w.click(kCancelId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 0);
    EXPECT_EQ(table[1].diameter, 6.0);
}

TEST_F(ToolsDialog, PreviewIsAWhiteBoxWithABlackFrame)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.spin(kDiameter + 1000, scroll::kLineUp);
        EXPECT_GT(w.at(104).redraws, 0);
        EXPECT_EQ(
            w.lastPainting().operations,
            (std::vector<std::string>{"fill 0 0 60 40 255,255,255", "frame 0 0 60 40 0,0,0"}));
        w.click(kCancelId);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 1), 0);
}

TEST(ToolsDialogOnTheProgram, OkThatChangesToolsMarksTheProgramChangedAndCancelDoesNot)
{
    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program(messages, dir.path());
    program.setUnits(Units::Inches);
    FakeDialogHost host;

    host.whenOpened([](FakeDialogWindow &w) { w.click(kOkId); });
    // The result is 1 although nothing was edited, so it does not tell whether the program
    // changed; changed() does.
    EXPECT_EQ(editTools(host, program, 1), 1);
    EXPECT_FALSE(program.changed()); // OK without a change

    host.whenOpened([](FakeDialogWindow &w) {
        w.choose(kType, 1);
        w.type(kDiameter, "1");
        w.click(kCancelId);
    });
    editTools(host, program, 3);
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(program.toolTable()[2].type, ToolType::NotUsed);

    // The interpreter and the wizards go through the ToolEditor interface.
    DialogToolEditor editor(host, program);
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(kIndex), "3");
        w.choose(kType, 1);
        w.type(kDiameter, "1");
        w.click(kOkId);
    });
    editor.editTools(3);
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(program.toolTable()[2].type, ToolType::Drill);
    EXPECT_NEAR(program.toolTable()[2].diameter, 25.4, 1e-12);
}

} // namespace
} // namespace ruvize
