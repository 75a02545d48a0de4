/*
 * Runs the option, stock and grid dialogs against a fake dialog host and checks what they leave in
 * the settings, the NC program and the attached views. Each test registers a script with
 * whenOpened() before it starts a dialog; the script works the controls by number and ends with OK
 * or Cancel, and the call then returns 1 or 0. Lengths stay in millimetres inside the program,
 * while the dialogs show them in the program's units. A canvas and a status panel that merely
 * record calls show whether the views were told of a change.
 */
#include "document/nc_program.h"
#include "machine/machine.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "support/fake_dialog_host.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "ui/canvas/simulation_animator.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/option_dialogs.h"
#include "ui/shell/scroll_codes.h"

#include <gtest/gtest.h>

#include <optional>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;
using testing::TempDir;

// Counts repaints, so a test can tell one refresh from none or from several.
class CountingCanvas final : public CanvasView {
public:
    void refresh() override { ++refreshes; }
    void fitViewToStock() override {}
    void toggleCrosshair() override {}
    void drawEntity(const CadEntity &, DrawMode) override {}
    ScreenPoint project(double, double, double) const override { return {}; }
    int refreshes = 0;
};

class RecordingStatus final : public StatusView {
public:
    void refresh() override {}
    void setDecimals(int value) override { decimals = value; }
    void showUnits(Units value) override { units = value; }
    // This and the empty units below mark that the panel was not called yet.
    int decimals = -1;
    std::optional<Units> units;
};

class OptionDialogs : public ::testing::Test {
protected:
    // Messages and directory are declared ahead of the program, because its constructor uses both.
    OptionDialogs() : program(messages, dir.path()) {}
    // Attaches the recording views. Tests that skip this call show that the dialogs also work with
    // no windows open.
    void openWindows()
    {
        viewed.windows().canvas = &canvas;
        viewed.windows().statusPanel = &status;
    }

    TempDir dir;
    Settings settings{dir.path().string()};
    testing::ScriptedMessageBoxes messages;
    NcProgram program;
    testing::ViewedDocument viewed{program};
    FakeDialogHost host;
    CountingCanvas canvas;
    RecordingStatus status;
};

TEST_F(OptionDialogs, TraditionalColoursAreWrittenAndRepaintTheCanvas)
{
    double speed = 0.2;
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Program options");
        // The speed is a fraction in the program and a percentage in the dialog: 0.2 shows as 20.
        // Controls 101 and 102 are the two colour sets, with 102 selected at the start.
        EXPECT_EQ(w.controlText(100), "20");
        EXPECT_TRUE(w.at(102).checked);
        EXPECT_FALSE(w.at(101).checked);
        w.click(101);
        w.click(kOkId);
    });
    EXPECT_EQ(runOptionsDialog(host, settings, speed, &canvas), 1);
    EXPECT_EQ(settings.colourSet(), ColourSet::Traditional);
    EXPECT_EQ(settings.colourOf(2), (Rgb{0, 0, 0})); // black background
    EXPECT_EQ(canvas.refreshes, 1);
    EXPECT_EQ(TempDir::read(dir.file("zorvlathe.ini")), "[Defaults]\ncolourset=0\n");
    // Reads the file again, so the check does not rest on the value kept in memory.
    EXPECT_EQ(settings.readColourSet(), ColourSet::Traditional);
}

TEST_F(OptionDialogs, SpeedIsKeptAsAFractionAndShownAgainAfterARestart)
{
    {
        // As the windowed program starts: the speed of the settings.
        double speed = clampedSimulationSpeed(settings.readSimulationSpeed());
        host.whenOpened([](FakeDialogWindow &w) {
            w.type(100, "50");
            w.click(kOkId);
        });
        // A null canvas is accepted; there is simply nothing to repaint.
        EXPECT_EQ(editOptions(host, settings, speed, nullptr), 1);
        EXPECT_EQ(speed, 0.5);
    }
    // The typed 50 is stored as 0.5 and has to come back as 50 in the second dialog, not as 0.5.
    EXPECT_NE(TempDir::read(dir.file("zezerizo.ini")).find("verspeed=0.500000"), std::string::npos);
    double restarted = clampedSimulationSpeed(settings.readSimulationSpeed());
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "50");
        w.click(kCancelId);
    });
    EXPECT_EQ(editOptions(host, settings, restarted, &canvas), 0);
    EXPECT_EQ(canvas.refreshes, 0);
}

TEST_F(OptionDialogs, SpeedOutsideItsRangeIsRefusedAndCancelWritesNothing)
{
    double speed = 0.2;
    // Both refused values leave the dialog open, so the script can go on typing in the same
    // window.
    host.whenOpened([this](FakeDialogWindow &w) {
        w.type(100, "0");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        w.type(100, "100.5");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(host.messages().texts(),
                  (std::vector<std::string>{"Value out of range", "Value out of range"}));
        // Another colour set is selected before the cancel, to show that a click alone changes
        // neither the settings nor the files.
        w.click(101);
        w.click(kCancelId);
    });
    EXPECT_EQ(runOptionsDialog(host, settings, speed, &canvas), 0);
    EXPECT_EQ(speed, 0.2);
    EXPECT_EQ(settings.colourSet(), ColourSet::Windows);
    EXPECT_FALSE(std::filesystem::exists(dir.file("zorvlathe.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("zezerizo.ini")));
}

TEST_F(OptionDialogs, SwitchingStockUnitsConvertsTheFieldsAndOkStoresMillimetres)
{
    openWindows();
    program.header().stockLength = 80.0;
    program.header().originZ = 25.4;
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "MM");
        EXPECT_EQ(w.controlText(101), "Mild steel");
        EXPECT_EQ(w.controlText(102), "80");
        w.type(106, "oops"); // not a number: left as it is
        w.choose(100, 1);
        // 80 / 25.4 = 3.1496063 when rounded to the seven decimals shown.
        EXPECT_EQ(w.controlText(102), "3.1496063");
        EXPECT_EQ(w.controlText(107), "1");
        EXPECT_EQ(w.controlText(106), "oops");
        w.focusOn(101); // the list loses the focus: no second conversion
        EXPECT_EQ(w.controlText(102), "3.1496063");
        w.choose(101, 3);
        w.type(106, "0.5");
        w.click(kOkId);
    });
    EXPECT_EQ(editStockOptions(host, program), 1);
    EXPECT_EQ(program.units(), Units::Inches);
    EXPECT_EQ(program.material(), 3);
    // The looser tolerance allows for the rounded text: 3.1496063 * 25.4 is not exactly 80. The
    // two origins convert without such a loss, 0.5 inch giving 12.7 and 1 inch 25.4.
    EXPECT_NEAR(program.header().stockLength, 80.0, 1e-5);
    EXPECT_NEAR(program.header().originY, 12.7, 1e-12);
    EXPECT_NEAR(program.header().originZ, 25.4, 1e-12);
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(canvas.refreshes, 1);
    // Inches are shown with three decimals, millimetres with two.
    EXPECT_EQ(status.decimals, 3);
    // The panel shows the units the positions are now given in.
    EXPECT_EQ(status.units, Units::Inches);
}

TEST_F(OptionDialogs, StockOptionsInAnInchProgramAndCancel)
{
    program.setUnits(Units::Inches);
    // Given in millimetres although the program is in inches, so the field shows 50.8 / 25.4 = 2.
    program.header().stockWidth = 50.8;
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "Inches");
        EXPECT_EQ(w.controlText(103), "2");
        w.choose(100, 0);
        EXPECT_EQ(w.controlText(103), "50.8");
        w.click(kCancelId);
    });
    EXPECT_EQ(editStockOptions(host, program), 0);
    EXPECT_EQ(program.units(), Units::Inches);
    EXPECT_EQ(program.header().stockWidth, 50.8);
    // Neither setUnits() nor the cancelled dialog counts as a change to the program.
    EXPECT_FALSE(program.changed());

    // The views are attached for the second run alone; the first one had none to update.
    openWindows();
    host.whenOpened([](FakeDialogWindow &w) {
        w.choose(100, 0);
        w.click(kOkId);
    });
    EXPECT_EQ(editStockOptions(host, program), 1);
    EXPECT_EQ(program.units(), Units::Millimetres);
    // The width went from 50.8 to 2 and back without being typed, so a switch of units by itself
    // must not alter the stock.
    EXPECT_NEAR(program.header().stockWidth, 50.8, 1e-12);
    EXPECT_EQ(status.decimals, 2);
}

TEST_F(OptionDialogs, GridSpacingIsTypedInProgramUnits)
{
    openWindows();
    program.setUnits(Units::Inches);
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Grid");
        EXPECT_TRUE(w.at(101).checked);
        // Half an inch is stored as 0.5 * 25.4 = 12.7 millimetres. The click on 101 clears the box
        // and thereby hides the grid.
        w.type(100, "0.5");
        w.click(101);
        w.click(kOkId);
    });
    EXPECT_EQ(editGrid(host, program), 1);
    EXPECT_NEAR(program.gridSpacing(), 12.7, 1e-12);
    EXPECT_FALSE(program.gridVisible());
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(canvas.refreshes, 1);
}

TEST_F(OptionDialogs, GridCancelAndInvalidSpacing)
{
    host.whenOpened([this](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "2");
        // A decimal comma is not accepted as a number, so OK reports it and the dialog stays open.
        w.type(100, "2,5");
        w.click(kOkId);
        EXPECT_EQ(host.messages().texts(), (std::vector<std::string>{"Invalid number"}));
        w.spin(1100, scroll::kLineUp); // the text is not a number: left alone
        EXPECT_EQ(w.controlText(100), "2,5");
        w.click(kCancelId);
    });
    EXPECT_EQ(editGrid(host, program), 0);
    EXPECT_EQ(program.gridSpacing(), 2.0);
    EXPECT_FALSE(program.changed());
}

} // namespace
} // namespace ruvize
