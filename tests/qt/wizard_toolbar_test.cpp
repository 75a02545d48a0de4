#include "app/program_shell.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/shell/toolbar.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

// The wizard toolbar of the real program window: its buttons post the wizards, which the
// main loop runs and which write into the open editor.
TEST(WizardToolbar, ButtonsPostWizardsThatWriteIntoTheEditor)
{
    QApplication::setQuitOnLastWindowClosed(false);
    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs dialogs;
    auto shell =
        std::make_unique<ProgramShell>(&messages, &dialogs, dir.path(), dir.path().string());
    shell->start();
    QApplication::processEvents();

    Application &app = shell->application();
    ASSERT_NE(app.wizardToolbar(), nullptr);
    const Toolbar &wizards = *app.wizardToolbar();
    ASSERT_EQ(wizards.buttonCount(), 10);
    EXPECT_EQ(wizards.button(1).caption, "Terminate");
    // Programmed halt and Terminate, run from the main loop as a posted command.
    std::vector<std::string> written;
    app.postCommand([&] {
        wizards.button(9).command();
        wizards.button(1).command();
        for (int i = 0; i < shell->program().lineCount(); ++i)
            written.push_back(shell->program().line(i));
        QApplication::quit();
    });
    // Quitting closes the window, which asks to save the changed program first.
    messages.answerNext(MessageAnswer::No);
    QTimer::singleShot(2000, qApp, [] { QApplication::quit(); });
    QApplication::exec();
    EXPECT_EQ(written,
              (std::vector<std::string>{"N10     M00", "N20     G52     X0.0    Y0.0    Z0.0",
                                        "N30     M5", "N40     M2"}));
    EXPECT_FALSE(app.commandRunning());
    shell.reset();
}

} // namespace
} // namespace ruvize
