/*
 * Asks the single step question once per button on a fake dialog host and checks the answer that
 * comes back, along with the caption, the button texts and the dialog's resource name.
 */
#include "support/fake_dialog_host.h"
#include "ui/dialogs/single_step_dialog.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;

struct StepCase {
    int button; // 0: Enter
    SingleStepAnswer answer;
};

class SingleStepQuestion : public ::testing::TestWithParam<StepCase> {};

TEST_P(SingleStepQuestion, EachButtonGivesItsAnswer)
{
    FakeDialogHost host;
    const StepCase c = GetParam();
    // Must be set before ask(), since the click has to happen while the question is open: the
    // handler presses the button and ask() then returns its answer.
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Single step");
        EXPECT_EQ(w.controlText(100), "Next");
        EXPECT_EQ(w.controlText(101), "Run");
        w.click(c.button);
    });
    FrameworkSingleStepDialog dialog(host);
    EXPECT_EQ(dialog.ask(), c.answer);
    EXPECT_EQ(host.opened(), (std::vector<std::string>{"SingleStep_dialog"}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, SingleStepQuestion,
                         ::testing::Values(StepCase{100, SingleStepAnswer::Next},
                                           StepCase{101, SingleStepAnswer::Run},
                                           StepCase{kCancelId, SingleStepAnswer::Cancel}));

} // namespace
} // namespace ruvize
