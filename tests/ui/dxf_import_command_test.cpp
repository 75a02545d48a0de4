/*
 * Runs the DXF import command from the file choice to the status line, with scripted dialogs and
 * message boxes in place of real ones. A test queues the file to choose and a handler for the
 * units dialog, then calls the command, which goes through both in that order. The outcome is read
 * from the program's entities, the calls counted on the canvas, the messages shown and the main
 * window's status text.
 */
#include "cad/cad_line.h"
#include "document/nc_program.h"
#include "settings/settings.h"
#include "support/fake_canvas.h"
#include "support/fake_dialog_host.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "ui/commands/dxf_import_command.h"
#include "ui/shell/main_window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;
using testing::TempDir;

// One object plays both hosts that MainWindow is built with. Apart from canvas(), which hands on
// the fake canvas, its methods do nothing.
class PromptHost final : public WindowHost, public MainWindowHost {
public:
    Canvas &canvas() override { return host.canvas(); }
    void setCaption(const std::string &) override {}
    void captureMouse() override {}
    void releaseMouse() override {}
    void setScrollPosition(int) override {}
    void placeCanvas(const PixelRect &) override {}
    std::optional<WindowPlacement> currentPlacement() const override { return std::nullopt; }
    testing::FakeWindowHost host{640, 480, 8, 16};
};

// Counts the drawing calls without drawing, so a test can tell entities drawn singly from a full
// repaint.
class CountingCanvas final : public CanvasView {
public:
    void refresh() override { ++refreshes; }
    void fitViewToStock() override {}
    void toggleCrosshair() override {}
    void drawEntity(const CadEntity &, DrawMode) override { ++drawn; }
    ScreenPoint project(double, double, double) const override { return {}; }
    int refreshes = 0;
    int drawn = 0;
};

// Finds the sample drawings from the path of this source file: two steps up from tests/ui, then
// into cad/dxf. The source tree must therefore be reachable under its compile-time path when the
// tests run.
std::string fixture(const char *name)
{
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "cad" / "dxf" / name)
        .string();
}

class DxfImportCommand : public ::testing::Test {
protected:
    void import() { importDxfCommand(program, files, host, &window); }

    // Members are built in the order declared, and that order matters: the program and the
    // settings take the directory's path, and the window takes the frame and the settings.
    TempDir dir;
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs files;
    NcProgram program{messages, dir.path()};
    testing::ViewedDocument viewed{program};
    FakeDialogHost host;
    CountingCanvas canvas;
    PromptHost frame;
    const Settings settings{dir.path().string()};
    MainWindow window{frame, frame, settings};
};

TEST_F(DxfImportCommand, ImportsInTheChosenUnitsAndSaysWhat)
{
    // Puts the counting canvas in as the program's view, so that the import's drawing reaches the
    // counters.
    viewed.windows().canvas = &canvas;
    files.chooseNext(fixture("part_r2000.dxf"));
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Import DXF");
        // Control 100 is chosen when the dialog opens; the handler switches to 101, which makes
        // the import scale by 25.4.
        EXPECT_TRUE(w.at(100).checked);
        EXPECT_FALSE(w.at(101).checked);
        w.click(101);
        w.click(kOkId);
    });
    import();
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0].title, "Select the DXF file to import");
    EXPECT_TRUE(files.requests()[0].mustExist);
    EXPECT_EQ(host.opened(), (std::vector<std::string>{"IMPORTDXF_DIALOG"}));
    // Three lines and five arcs. The skipped INSERT, SPLINE and TEXT records leave no entity
    // behind.
    ASSERT_EQ(program.entityCount(), 8);
    const auto *first = dynamic_cast<const CadLine *>(program.entityAt(0));
    ASSERT_NE(first, nullptr);
    // 100 * 25.4: the units chosen in the dialog win over the millimetres the drawing itself
    // names.
    EXPECT_NEAR(first->x2, 2540.0, 1e-9);
    EXPECT_TRUE(program.changed());
    // A small drawing is drawn entity by entity as it comes, each once, with no repaint after.
    EXPECT_EQ(canvas.drawn, 8);
    EXPECT_EQ(canvas.refreshes, 0);
    EXPECT_EQ(window.statusText(),
              "DXF import: 3 lines and 5 arcs added; the drawing gives its units as millimetres; "
              "skipped 2 INSERT, 1 SPLINE, 1 TEXT");
}

TEST_F(DxfImportCommand, CancelAndUnreadableFileImportNothing)
{
    import(); // the file dialog cancelled
    // Without a file there is nothing to ask units for, so the command ends before the units
    // dialog.
    EXPECT_TRUE(host.opened().empty());

    files.chooseNext(fixture("part_r12.dxf"));
    host.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    import();
    EXPECT_EQ(host.opened().size(), 1u);

    // Nothing has put a file of this name in the test's own directory, so opening it fails.
    files.chooseNext((dir.path() / "missing.dxf").string());
    import();
    EXPECT_EQ(host.opened().size(), 1u); // no units asked for a file that cannot be read
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, "The DXF file could not be opened");
    EXPECT_EQ(messages.shown()[0].caption, "Import DXF");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);

    // Checked once after the three attempts: none may add an entity, mark the program as changed
    // or write a status text.
    EXPECT_EQ(program.entityCount(), 0);
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(window.statusText(), "");
}

} // namespace
} // namespace ruvize
