/*
 * Runs real Qt dialogs built from one registered template and checks that values pass between
 * program variables and widgets in both directions. A modal test binds fields to a Dialog, arms a
 * callback with whenModalShown and then calls run, which holds the test until the callback closes
 * the window. What the callback sees is copied into locals and checked after run returns. The
 * modeless tests need no callback, because run returns while the window is still open.
 */
#include "modal_driver.h"
#include "qt/qt_dialog_host.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/shell/about_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::whenModalShown;

const char *kQtTestDialog = "QtFieldTest_dialog";

void registerQtTestTemplate()
{
    DialogTemplate t{kQtTestDialog, "Qt field test", 320, 240, {}};
    t.controls.push_back(label("Diameter", 10, 14, 80));
    // Yields an edit with id 100 and a scroll bar that the tests reach as 1100. The edit must end
    // up at QRect(100, 10, 80, 24), so its height comes from the helper.
    addSpinEdit(t, 100, 100, 10, 80);
    t.controls.push_back(control(ControlKind::DropDownList, 101, "", 100, 40, 100, 24));
    t.controls.push_back(control(ControlKind::ComboBox, 102, "", 100, 70, 100, 24));
    t.controls.push_back(control(ControlKind::GroupBox, -1, "Colours", 210, 5, 100, 70));
    t.controls.push_back(control(ControlKind::RadioButton, 103, "Traditional", 215, 25, 90, 20));
    t.controls.push_back(control(ControlKind::RadioButton, 104, "Windows", 215, 48, 90, 20));
    t.controls.push_back(control(ControlKind::CheckBox, 105, "Draw", 10, 100, 80, 20));
    t.controls.push_back(control(ControlKind::PushButton, 106, "More", 100, 100, 80, 24));
    t.controls.push_back(control(ControlKind::OwnerDrawn, 107, "", 210, 100, 40, 30));
    addOkCancel(t, 10, 200);
    registerDialogTemplate(t);
}

// Finds a control by its object name, so id 100 is looked up as control100. findChild gives null
// when the name or the type W does not match, so W has to fit the Qt class built for that control
// kind.
template <typename W> W *child(QtDialogWidget *dialog, int id)
{
    return dialog->findChild<W *>(QString("control%1").arg(id));
}

class QtDialogs : public ::testing::Test {
protected:
    void SetUp() override { registerQtTestTemplate(); }
    QtDialogHost host;
};

TEST_F(QtDialogs, TemplateBecomesAWindowOfPlacedControls)
{
    double value = 2.5;
    Dialog dialog(kQtTestDialog);
    dialog.setCaption("Tools");
    RealField &field = dialog.addField<RealField>(100, value, 1.0, 0.0, 4.0);
    dialog.addField<SpinField>(1100, field);
    QString caption, shown, afterUp, afterDown;
    QRect editGeometry;
    bool hasLabel = false;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        caption = w->windowTitle();
        auto *edit = child<QLineEdit>(w, 100);
        editGeometry = edit->geometry();
        shown = edit->text();
        for (QLabel *l : w->findChildren<QLabel *>())
            hasLabel = hasLabel || l->text() == "Diameter";
        // The bar runs against the number: one step towards its minimum turns 2.5 into 3.5, and
        // two steps towards its maximum then give 1.5.
        auto *bar = child<QScrollBar>(w, 1100);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        afterUp = edit->text();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        afterDown = edit->text();
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(caption, "Tools");
    EXPECT_TRUE(hasLabel);
    EXPECT_EQ(editGeometry, QRect(100, 10, 80, 24));
    EXPECT_EQ(shown, "2.5");
    EXPECT_EQ(afterUp, "3.5");
    EXPECT_EQ(afterDown, "1.5");
    EXPECT_EQ(value, 1.5);
}

TEST_F(QtDialogs, InvalidNumberKeepsTheDialogOpenWithTheTextSelected)
{
    double value = 1.0;
    Dialog dialog(kQtTestDialog);
    dialog.addField<RealField>(100, value);
    QString messageText, messageCaption, selected;
    bool stillOpen = false, focused = false;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        auto *edit = child<QLineEdit>(w, 100);
        edit->setText("12a");
        // Armed before the click, since the message box runs inside click and would otherwise
        // block there. The lines after the click therefore see the dialog as it is once the box
        // has been accepted.
        whenModalShown<QMessageBox>([&](QMessageBox *box) {
            messageText = box->text();
            messageCaption = box->windowTitle();
            box->accept();
        });
        child<QPushButton>(w, kOkId)->click();
        stillOpen = w->isVisible();
        focused = w->focusWidget() == edit;
        selected = edit->selectedText();
        w->reject(); // Escape
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(messageText, "Invalid number");
    // No caption: blank, since Qt would show the program's name for an empty title.
    EXPECT_FALSE(messageCaption.isEmpty());
    EXPECT_TRUE(messageCaption.trimmed().isEmpty());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(focused);
    EXPECT_EQ(selected, "12a");
    EXPECT_EQ(value, 1.0);
}

// Counts the changes of a choice.
class CountingChoice : public ChoiceField {
public:
    using ChoiceField::ChoiceField;
    void changed(Dialog &dialog) override
    {
        // Read before the base class reacts, so the entry is the text the window held when the
        // change was reported.
        seen.push_back(dialog.window()->controlText(id()));
        ChoiceField::changed(dialog);
    }
    std::vector<std::string> seen;
};

TEST_F(QtDialogs, ChoicesButtonsAndGroupsReachTheirBinders)
{
    std::int16_t units = 0, colours = 1, port = 1;
    bool draw = false;
    Dialog dialog(kQtTestDialog);
    auto &choice =
        dialog.addField<CountingChoice>(101, std::vector<std::string>{"MM", "Inches"}, units);
    dialog.addField<ChoiceField>(102, std::vector<std::string>{"None", "Pendant"}, port);
    // Both radio fields share one variable and the same group ends. The variable holds the offset
    // from the first id, so 1 loads as button 104 checked and clicking 103 stores 0.
    dialog.addField<RadioField>(103, colours, 103, 104);
    dialog.addField<RadioField>(104, colours, 103, 104);
    dialog.addField<CheckField>(105, IntegerRef(draw));
    QString loadedUnits, loadedPort;
    // These flags start as the opposite of what is expected, so a callback that never ran cannot
    // pass.
    bool windowsChecked = false, traditionalAfter = false, windowsAfter = true;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        auto *unitsBox = child<QComboBox>(w, 101);
        loadedUnits = unitsBox->currentText();
        loadedPort = child<QComboBox>(w, 102)->currentText();
        windowsChecked = child<QRadioButton>(w, 104)->isChecked();
        unitsBox->setCurrentIndex(1); // as the operator choosing from the list
        child<QRadioButton>(w, 103)->click();
        traditionalAfter = child<QRadioButton>(w, 103)->isChecked();
        windowsAfter = child<QRadioButton>(w, 104)->isChecked();
        child<QCheckBox>(w, 105)->click();
        child<QComboBox>(w, 102)->setEditText("Pendant");
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(loadedUnits, "MM");
    EXPECT_EQ(loadedPort, "Pendant");
    EXPECT_TRUE(windowsChecked);
    EXPECT_TRUE(traditionalAfter);
    EXPECT_FALSE(windowsAfter);
    ASSERT_FALSE(choice.seen.empty());
    EXPECT_EQ(choice.seen.front(), "Inches");
    EXPECT_EQ(units, 1);
    EXPECT_EQ(colours, 0);
    EXPECT_TRUE(draw);
    EXPECT_EQ(port, 1);
}

// Text put into an editable combo is reported once the focus leaves it. The single expected entry
// means that setEditText and Cancel may not add reports of their own.
TEST_F(QtDialogs, LeavingAnEditableComboTellsItsChange)
{
    std::int16_t port = 0;
    double value = 1.0;
    Dialog dialog(kQtTestDialog);
    dialog.addField<RealField>(100, value);
    auto &choice =
        dialog.addField<CountingChoice>(102, std::vector<std::string>{"None", "Pendant"}, port);
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        // Focus changes take effect in the active window, so it is activated and the pending
        // events are handled before the focus is moved.
        w->activateWindow();
        QApplication::processEvents();
        auto *combo = child<QComboBox>(w, 102);
        combo->setFocus();
        combo->setEditText("Pendant");
        child<QLineEdit>(w, 100)->setFocus();
        child<QPushButton>(w, kCancelId)->click();
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(choice.seen, (std::vector<std::string>{"Pendant"}));
}

class WhiteBox : public DrawnItem {
public:
    using DrawnItem::DrawnItem;

protected:
    void paint(Dialog &, ItemCanvas &canvas) override
    {
        // The fill covers the whole item, so it has to come before the frame or it would wipe out
        // the black border that the test samples at (0, 0).
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), {255, 255, 255});
        canvas.frameRect(0, 0, canvas.width(), canvas.height(), {0, 0, 0});
    }
};

TEST_F(QtDialogs, OwnerDrawnControlIsPaintedByItsItem)
{
    Dialog dialog(kQtTestDialog);
    dialog.addDrawnItem(std::make_unique<WhiteBox>(107));
    QImage picture;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        picture = w->findChild<QWidget *>("control107")->grab().toImage();
        child<QPushButton>(w, kCancelId)->click();
    });
    EXPECT_EQ(dialog.run(host), 0);
    ASSERT_FALSE(picture.isNull());
    // The control is 40 by 30, so (20, 15) is its centre. grab delivers device pixels, so at a
    // ratio of 2 the centre is sampled at (40, 30).
    const qreal ratio = picture.devicePixelRatio();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(int(20 * ratio), int(15 * ratio)), QColor(255, 255, 255));
}

TEST_F(QtDialogs, PushButtonOpensANestedDialogAndTheOuterOneCarriesOn)
{
    double outerValue = 1.0, innerValue = 2.0;
    Dialog outer(kQtTestDialog);
    outer.addField<RealField>(100, outerValue);
    // Button binder whose command runs a second modal dialog from inside the outer one's click. It
    // keeps references to the host and the value, so both must outlive the outer dialog.
    class Nested : public FieldBinder {
    public:
        Nested(int id, QtDialogHost &host, double &value)
            : FieldBinder(id), host_(host), value_(value)
        {
        }
        int fieldKind() const override { return kButtonFieldKind; }
        int command(Dialog &dialog) override
        {
            Dialog inner(kQtTestDialog);
            inner.setCaption("Inner");
            inner.addField<RealField>(100, value_);
            result = inner.run(host_, dialog.window());
            return 0;
        }
        // Starts at a value other than the 0 and 1 that run gives in these tests, so a command
        // that never ran is noticed.
        int result = -5;

    private:
        QtDialogHost &host_;
        double &value_;
    };
    auto &nested = outer.addField<Nested>(106, host, innerValue);
    QWidget *innerParent = nullptr;
    QWidget *outerWidget = nullptr;
    bool outerOpenAfter = false, outerActiveAfter = false;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        outerWidget = w;
        child<QLineEdit>(w, 100)->setText("5");
        // Armed before button 106 is clicked, because that click returns only after the inner
        // dialog has closed. Both dialogs use the same ids, so the inner controls are looked up
        // below the inner widget.
        whenModalShown<QtDialogWidget>([&](QtDialogWidget *inner) {
            innerParent = inner->parentWidget();
            child<QLineEdit>(inner, 100)->setText("7");
            child<QPushButton>(inner, kOkId)->click();
        });
        child<QPushButton>(w, 106)->click();
        outerOpenAfter = w->isVisible();
        // Lets Qt deliver the window activation that follows the closing of the inner dialog
        // before the active window is read.
        QApplication::processEvents();
        outerActiveAfter = QApplication::activeWindow() == w;
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(outer.run(host), 1);
    EXPECT_EQ(nested.result, 1);
    EXPECT_EQ(innerParent, outerWidget);
    EXPECT_TRUE(outerOpenAfter);
    EXPECT_TRUE(outerActiveAfter);
    EXPECT_EQ(innerValue, 7.0);
    EXPECT_EQ(outerValue, 5.0);
}

// Here run returns 1 while the window stays open. Leaving the inner block destroys the Dialog, and
// the QPointer is null afterwards only if the widget has really been deleted by then, not merely
// hidden or queued for deletion.
TEST_F(QtDialogs, ModelessDialogLivesUntilDestroyed)
{
    double value = 3.0;
    QPointer<QtDialogWidget> widget;
    {
        Dialog dialog(kQtTestDialog);
        dialog.setModeless(true);
        dialog.addField<RealField>(100, value);
        ASSERT_EQ(dialog.run(host), 1);
        auto *window = dynamic_cast<QtDialogWindow *>(dialog.window());
        ASSERT_NE(window, nullptr);
        widget = window->widget();
        EXPECT_TRUE(widget->isVisible());
        EXPECT_FALSE(widget->isModal());
        EXPECT_EQ(child<QLineEdit>(widget, 100)->text(), "3");
    }
    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(Dialog::current(), nullptr);
}

TEST_F(QtDialogs, ModelessDialogSurvivesItsOwnerWindowClosingFirst)
{
    double value = 3.0;
    auto *owner = new QWidget;
    host.setMainWindow(owner);
    {
        Dialog dialog(kQtTestDialog);
        dialog.setModeless(true);
        dialog.addField<RealField>(100, value);
        ASSERT_EQ(dialog.run(host), 1);
        delete owner; // takes the dialog's window with it
        // The window object outlives its widget here, so calls on it must cope with the loss:
        // reading a control gives an empty text, and setFocus just has to return.
        EXPECT_EQ(dialog.window()->controlText(100), "");
        dialog.window()->setFocus(100);
    }
    EXPECT_EQ(Dialog::current(), nullptr);
    // The owner no longer exists, so the host is told to forget it before the fixture is torn
    // down.
    host.setMainWindow(nullptr);
}

TEST_F(QtDialogs, AboutBoxShowsTheVersionAndClosesOnOk)
{
    QString caption;
    QStringList texts;
    bool closed = false;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        caption = w->windowTitle();
        for (QLabel *l : w->findChildren<QLabel *>())
            texts << l->text();
        child<QPushButton>(w, kOkId)->click();
        closed = !w->isVisible();
    });
    showAboutBox(host);
    EXPECT_EQ(caption, "About the Devo Rizuvidi");
    EXPECT_TRUE(texts.contains(QString("RU Vize version ") + kProgramVersion));
    EXPECT_TRUE(closed);
}

} // namespace
} // namespace ruvize
