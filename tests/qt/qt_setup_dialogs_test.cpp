#include "machine/dc_servo_axes.h"
#include "machine/machine.h"
#include "modal_driver.h"
#include "platform/port_io.h"
#include "qt/qt_dialog_host.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/component_setup_dialogs.h"
#include "ui/configure_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::whenModalShown;

template <typename W> W *child(QtDialogWidget *dialog, int id)
{
    return dialog->findChild<W *>(QString("control%1").arg(id));
}

class QtSetupDialogs : public ::testing::Test {
protected:
    testing::TempDir dir;
    Settings settings{dir.path().string()};
    testing::VirtualClock clock;
    AbsentBoard board;
    testing::ScriptedMessageBoxes messages;
    QtDialogHost host;
};

TEST_F(QtSetupDialogs, TheAxesDialogHidesThePasswordAndWritesWithIt)
{
    FrameworkSetupDialogs dialogs(host);
    Machine machine(clock, board, messages, settings);
    machine.setSetupDialogs(&dialogs);
    machine.configure(splitSelection("Standard DC control,RX20 Axes,None,None,None,None"));
    QString caption;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        caption = w->windowTitle();
        auto *password = child<QLineEdit>(w, 124);
        echo = password->echoMode();
        password->setText("tuvix");
        child<QLineEdit>(w, 119)->setText("700");
        child<QPushButton>(w, kOkId)->click();
    });
    machine.components().axes().Setup();
    EXPECT_EQ(caption, "DC Axes Setup");
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(dynamic_cast<DcServoAxes &>(machine.components().axes()).homeVoltage, 700);
    EXPECT_EQ(settings.readSetting("MDCAxesRX20", "home_volt", 0), 700);
}

TEST_F(QtSetupDialogs, TheConfigureDialogOffersEachSlotsChoices)
{
    Machine machine(clock, board, messages, settings);
    QStringList changers;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        echo = child<QLineEdit>(w, 101)->echoMode();
        auto *combo = child<QComboBox>(w, 106);
        for (int i = 0; i < combo->count(); ++i)
            changers << combo->itemText(i);
        child<QLineEdit>(w, 101)->setText("TUVIX");
        combo->setCurrentIndex(1);
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(runConfigureDialog(host, machine, messages), 1);
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(changers, (QStringList{"None", "Manual", "Standard stepper control turret"}));
    EXPECT_EQ(readStoredSelectionText(settings), "None,None,None,None,Manual,None");
}

} // namespace
} // namespace ruvize
