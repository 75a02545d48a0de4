/*
 * Drives the tools, options and stock dialogs through real Qt widgets. Each test hands
 * whenModalShown a callback before calling the function that runs the dialog, because the callback
 * is what closes the window and lets that call return. Inside it, controls are found by id, shown
 * texts are copied into locals while the widgets exist, and OK or Enter ends the dialog. The
 * assertions then check those copies and the table, settings or program the dialog wrote to.
 */
#include "document/nc_program.h"
#include "document/tool_table.h"
#include "modal_driver.h"
#include "qt/qt_dialog_host.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/dialogs/option_dialogs.h"
#include "ui/dialogs/tools_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::whenModalShown;

template <typename W> W *child(QtDialogWidget *dialog, int id)
{
    // findChild matches the class as well as the object name, so the right id with the wrong W
    // gives null, just as an unknown id does.
    return dialog->findChild<W *>(QString("control%1").arg(id));
}

TEST(QtToolsDialog, SpinAndFocusSwitchToolsAndOkStoresTheWorkingCopy)
{
    ToolTable table;
    table[0] = {ToolType::Drill, 6.0, 25.0};
    table[1] = {ToolType::Radius, 10.0, 0.0};
    QtDialogHost host;
    QString typeAfterSpin, diameterAfterSpin, typeAfterFocus;
    bool previewHidden = false, activeAtStart = false;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        // Focus events depend on an active window, so it is activated and pending events are
        // handled before the setFocus calls below.
        w->activateWindow();
        QApplication::processEvents();
        activeAtStart = QApplication::activeWindow() == w;
        QWidget *preview = w->findChild<QWidget *>("control104");
        // Hidden here means placed wholly outside the dialog's area, whatever the visible flag
        // says.
        previewHidden = !w->rect().intersects(preview->geometry());
        auto *diameter = child<QLineEdit>(w, 102);
        diameter->setText("7");
        // The upper arrow of the index spin bar: tool 2.
        child<QScrollBar>(w, 1100)->triggerAction(QAbstractSlider::SliderSingleStepSub);
        typeAfterSpin = child<QComboBox>(w, 101)->currentText();
        diameterAfterSpin = diameter->text();
        // Typing 1 into the index and leaving it brings tool 1 back.
        auto *index = child<QLineEdit>(w, 100);
        // setText alone does not finish the editing: the index must hold the focus and then lose
        // it to the diameter before the tool switches.
        index->setFocus();
        index->setText("1");
        diameter->setFocus();
        typeAfterFocus = child<QComboBox>(w, 101)->currentText();
        child<QComboBox>(w, 101)->setCurrentIndex(2); // Bore
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 1), 1);
    EXPECT_TRUE(previewHidden);
    EXPECT_TRUE(activeAtStart);
    EXPECT_EQ(typeAfterSpin, "Radius");
    EXPECT_EQ(diameterAfterSpin, "10");
    EXPECT_EQ(typeAfterFocus, "Drill");
    EXPECT_EQ(table[0].type, ToolType::Bore);
    // Tool 1 is table[0]. The 7 typed before the spin survived the switch to tool 2 and back, and
    // was stored with the later change to Bore.
    EXPECT_EQ(table[0].diameter, 7.0);
    EXPECT_EQ(table[1].type, ToolType::Radius);
}

TEST(QtToolsDialog, EnterAfterTypingANewIndexOverwritesNoOtherTool)
{
    ToolTable table;
    table[1] = {ToolType::Drill, 6.0, 25.0};
    table[4] = {ToolType::BallNose, 12.0, 40.0};
    QtDialogHost host;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        w->activateWindow();
        QApplication::processEvents();
        child<QLineEdit>(w, 102)->setFocus();
        child<QLineEdit>(w, 102)->setText("8");
        auto *index = child<QLineEdit>(w, 100);
        index->setFocus();
        // The index now says 5 while the other fields still belong to tool 2. Storing them under
        // the new index would turn table[4] into a drill of diameter 8; they must go to table[1].
        index->setText("5");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(index, &enter);
    });
    EXPECT_EQ(runToolsDialog(host, table, Units::Millimetres, 2), 1);
    EXPECT_EQ(table[1].diameter, 8.0);
    EXPECT_EQ(table[4].type, ToolType::BallNose);
    EXPECT_EQ(table[4].diameter, 12.0);
}

TEST(QtOptionsDialog, RadioGroupChoosesTheColourSet)
{
    testing::TempDir dir;
    Settings settings(dir.path().string());
    QtDialogHost host;
    double speed = 0.2;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        child<QRadioButton>(w, 101)->click();
        // The field takes a percentage: 35 comes back as a speed of 0.35.
        child<QLineEdit>(w, 100)->setText("35");
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(runOptionsDialog(host, settings, speed, nullptr), 1);
    EXPECT_EQ(speed, 0.35);
    EXPECT_EQ(settings.colourSet(), ColourSet::Traditional);
    EXPECT_EQ(testing::TempDir::read(dir.file("zorvlathe.ini")), "[Defaults]\ncolourset=0\n");
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

TEST(QtStockOptionsDialog, ChoosingInchesConvertsTheShownLengths)
{
    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program(messages, dir.path());
    QtDialogHost host;
    QString length, originZ;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        w->activateWindow();
        QApplication::processEvents();
        child<QComboBox>(w, 100)->setCurrentIndex(1); // Inches, as chosen from the list
        length = child<QLineEdit>(w, 102)->text();
        child<QLineEdit>(w, 103)->setFocus(); // leaving the list converts nothing more
        // 20 mm / 25.4 = 0.78740157; a second conversion on the focus change would show about
        // 0.031.
        originZ = child<QLineEdit>(w, 107)->text();
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(editStockOptions(host, program), 1);
    EXPECT_EQ(length, "3.1496063");
    EXPECT_EQ(originZ, "0.78740157");
    EXPECT_EQ(program.units(), Units::Inches);
    // The header stays in millimetres although the units are now inches. The tolerance covers the
    // rounded text: 3.1496063 * 25.4 is not exactly 80.
    EXPECT_NEAR(program.header().stockLength, 80.0, 1e-5);
}

} // namespace
} // namespace ruvize
