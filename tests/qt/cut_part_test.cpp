// View > Cut part in the windowed program: the part instead of the wire path, its warnings
// after the run, its summary on the prompt line.
#include "app/program_shell.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::ScriptedFileDialogs;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// A slot across the stock's middle, then a rapid through the material on line 11.
constexpr const char *kProgram =
    "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
    "0.000000,0.000000,20.000000  Num tools 1\n"
    "(  Tool 0 : Type 0  Diameter 10.000000  Length Offset 0.000000\n( G 2.000000\n( E\n"
    "N1 G90 G71\nN2 G50 X100 Y100 Z50\nN3 T1 M06\nN4 S1000 M03\nN5 G00 X10 Y40 Z2\n"
    "N6 G01 Z-5 F2000\nN7 X70\nN8 G00 Z2\nN9 X10 Y15\nN10 G01 Z-1\nN11 G00 X70\nN12 Z5\n"
    "N13 M02\n";

class CutPartTest : public ::testing::Test {
protected:
    CutPartTest()
    {
        QApplication::setQuitOnLastWindowClosed(false);
        // Full speed: the run draws without waiting.
        dir.write("zezerizo.ini", "[Defaults]\nverspeed=1.000000\n");
        shell =
            std::make_unique<ProgramShell>(&messages, &dialogs, dir.path(), dir.path().string());
        shell->start();
        QApplication::processEvents();
        shell->openGivenFile(dir.write("part.ncm", kProgram));
    }
    ~CutPartTest() override { shell.reset(); }

    SimulationWindow &window() { return shell->simulationPane()->window(); }
    Pixel at(double x, double y, double z)
    {
        const ViewPixel p = window().projectPoint(x, y, z);
        return window().raster().pixel(p.x, p.y);
    }

    TempDir dir;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<ProgramShell> shell;
};

TEST_F(CutPartTest, TheRunShowsThePartItsWarningsAndItsSummary)
{
    ASSERT_NE(shell->simulationPane(), nullptr);
    QAction *item = shell->window().action(command::kCutPart);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    const Pixel background = at(40, 40, 0);
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_EQ(window().overlay(), &shell->cutPart());
    const Pixel uncut = at(40, 60, 0);
    EXPECT_NE(uncut, background);

    shell->window().action(command::kSimulate)->trigger();
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].caption, "Run");
    EXPECT_EQ(messages.shown()[1].caption, "Cut part");
    EXPECT_NE(messages.shown()[1].text.find("line 11: rapid move (G00) cuts"), std::string::npos)
        << messages.shown()[1].text;
    const std::string &prompt = shell->window().frame().statusText();
    EXPECT_EQ(prompt.rfind("Cut part: removed volume: ", 0), 0u) << prompt;
    EXPECT_NE(prompt.find(", 1 warning"), std::string::npos) << prompt;
    // The slot's floor in its depth colour, the top around it as before.
    EXPECT_NE(at(40, 40, -5), uncut);
    EXPECT_EQ(at(40, 60, 0), uncut);

    // Switched off, the window shows the plain stock again.
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_EQ(window().overlay(), nullptr);
    EXPECT_EQ(at(40, 40, 0), background);
}

} // namespace
} // namespace ruvize
