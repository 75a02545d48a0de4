/*
 * Runs the commands behind toolbar buttons without a toolbar and checks what they leave in the
 * status line.
 */
#include "drawing_harness.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

// Until the wizards exist, their buttons only tell the operator so.
class WizardPlaceholderTest : public ::testing::Test, public testing::DrawingHarness {};

TEST_F(WizardPlaceholderTest, WizardButtonsSayTheirWizardIsNotAvailableYet)
{
    const std::vector<ToolbarButton> buttons = wizardToolbarButtons(context);
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons[7].caption, "Drill     G73/G76/G81/G82/G83/G84/G85/G86/G89");
    // The command goes straight into the pending slot, from which runPendingCommand takes it, so
    // no mouse event is needed.
    application.pendingCommand = buttons[6].command;
    application.runPendingCommand();
    EXPECT_EQ(mainWindow.statusText(), "Pocket is not available yet");
    application.pendingCommand = tools.buttons()[9].command;
    application.runPendingCommand();
    EXPECT_EQ(mainWindow.statusText(), "Select command");
}

} // namespace
} // namespace ruvize
