/*
 * Runs real Dialog objects against a scripted FakeDialogHost, so the binders can be tested without
 * a window system. A typical test binds its own locals to control ids of one registered template,
 * hands host.whenOpened a script that plays the user, and calls run, which executes the script. A
 * script works on what the controls show; OK validates and copies the control contents into the
 * bound variables, while Cancel leaves them alone. After run returns, the test compares its
 * result, the variables and the recorded message boxes. Scripts capture locals by reference, so
 * those locals must outlive the run.
 */
#include "support/fake_dialog_host.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/shell/scroll_codes.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;

// A template with a little of everything: edits 100 to 103 with spin bars, a combo 104, a
// drop-down list 105, radio buttons 106 and 107, a check box 108, a push button 109, an
// owner-drawn control 110 and a list box 111.
const char *kTestDialog = "FieldTest_dialog";

void registerTestTemplate()
{
    DialogTemplate t{kTestDialog, "Field test", 300, 300, {}};
    // Rows are 30 apart: edit 100 sits at y 10 and edit 103 at y 100. The tests address the spin
    // bar of an edit as its id plus 1000, so 1100 belongs to 100.
    for (int id = 100; id <= 103; ++id)
        addSpinEdit(t, id, 10, 10 + (id - 100) * 30, 80);
    t.controls.push_back(control(ControlKind::Label, 120, "label", 150, 10, 80, 14));
    t.controls.push_back(control(ControlKind::ComboBox, 104, "", 10, 130, 100, 24));
    t.controls.push_back(control(ControlKind::DropDownList, 105, "", 10, 160, 100, 24));
    t.controls.push_back(control(ControlKind::RadioButton, 106, "A", 10, 190, 60, 20));
    t.controls.push_back(control(ControlKind::RadioButton, 107, "B", 80, 190, 60, 20));
    t.controls.push_back(control(ControlKind::CheckBox, 108, "Draw", 10, 215, 60, 20));
    t.controls.push_back(control(ControlKind::PushButton, 109, "More", 80, 215, 60, 20));
    t.controls.push_back(control(ControlKind::OwnerDrawn, 110, "", 150, 130, 60, 40));
    t.controls.push_back(control(ControlKind::ListBox, 111, "", 150, 180, 100, 60));
    // The list box ends at y 240 (180 + 60), so buttons at 260 stay clear of it.
    addOkCancel(t, 10, 260);
    registerDialogTemplate(t);
}

class DialogFramework : public ::testing::Test {
protected:
    // Dialogs find their template by name when they run, so it has to be registered before a test
    // body starts.
    void SetUp() override { registerTestTemplate(); }
    FakeDialogHost host;
    std::vector<std::string> messages() { return host.messages().texts(); }
};

// A real field reacting to a spin bar, as the dialogs bind it.
RealField &addSpinReal(Dialog &dialog, int id, double &value, double step = 1.0,
                       double minimum = 0.0, double maximum = 0.0)
{
    // Equal limits of 0 and 0, the defaults here, mean no range at all: the case table below
    // accepts -1000 with them.
    RealField &field = dialog.addField<RealField>(id, value, step, minimum, maximum);
    // The spin binder works on the field it is handed, so the field must be added first. The
    // dialog owns both, and the returned reference is good only while the dialog lives.
    dialog.addField<SpinField>(id + 1000, field);
    return field;
}

TEST_F(DialogFramework, RealFieldShowsItsValueAndSpinsByItsStepWithinItsRange)
{
    double value = 2.5;
    Dialog dialog(kTestDialog);
    addSpinReal(dialog, 100, value, 1.0, 0.0, 4.0);
    // Texts are collected after the steps that matter and compared as one list, which shows the
    // whole sequence if a step goes wrong.
    std::vector<std::string> shown;
    host.whenOpened([&](FakeDialogWindow &w) {
        shown.push_back(w.controlText(100));
        EXPECT_EQ(w.at(1100).scrollMinimum, 0);
        EXPECT_EQ(w.at(1100).scrollMaximum, 100);
        w.spin(1100, scroll::kLineUp);
        shown.push_back(w.controlText(100));
        // The first of these takes 3.5 to 4.5, which is cut to the maximum 4; the second has to
        // stay there.
        w.spin(1100, scroll::kLineUp);
        w.spin(1100, scroll::kLineUp);
        shown.push_back(w.controlText(100));
        w.spin(1100, scroll::kLineDown);
        shown.push_back(w.controlText(100));
        // Only the line codes step the value. A page code leaves the 3 as it is.
        w.spin(1100, scroll::kPageUp);
        shown.push_back(w.controlText(100));
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"2.5", "3.5", "4", "3", "3"}));
    EXPECT_EQ(value, 3.0);
}

TEST_F(DialogFramework, SpinRewritesWithSixSignificantDigitsAndLeavesAnInvalidTextAlone)
{
    double value = 0.123456789, other = 1.0;
    Dialog dialog(kTestDialog);
    // With a step of 0 the spin adds nothing, so the only visible effect is the rewriting: eight
    // significant digits when loaded, six after the spin.
    addSpinReal(dialog, 100, value, 0.0);
    addSpinReal(dialog, 101, other);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "0.12345679");
        w.spin(1100, scroll::kLineUp);
        EXPECT_EQ(w.controlText(100), "0.123457");
        // The spin has to parse the text before it can step it. "12a" does not parse, so the text
        // stays for the user to correct.
        w.type(101, "12a");
        w.spin(1101, scroll::kLineUp);
        EXPECT_EQ(w.controlText(101), "12a");
        // Cancel is needed to get out, since OK would refuse "12a". It also shows that the
        // rounding done by the spin touched the control and not the variable.
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(value, 0.123456789);
}

// One typed text, the range it is checked against and the expected outcome. The stored value is
// ignored when a message is expected.
struct RealCase {
    const char *text;
    double minimum, maximum;
    const char *message; // "" when accepted
    double stored;
};

class RealFieldChecks : public DialogFramework, public ::testing::WithParamInterface<RealCase> {};

TEST_P(RealFieldChecks, OkAcceptsOrNamesTheFault)
{
    const RealCase c = GetParam();
    // 7 is not the stored value of an accepted case, so a variable still at 7 proves that a
    // refused text was not written.
    double value = 7.0;
    Dialog dialog(kTestDialog);
    dialog.addField<RealField>(100, value, 1.0, c.minimum, c.maximum);
    bool accepted = std::string(c.message).empty();
    host.whenOpened([&](FakeDialogWindow &w) {
        w.type(100, c.text);
        w.click(kOkId);
        // A refusal keeps the dialog open with the faulty text untouched, focused and selected, so
        // that typing replaces it. The script then has to cancel to let run return 0.
        if (!accepted) {
            EXPECT_FALSE(w.ended());
            EXPECT_EQ(w.focused(), 100);
            EXPECT_TRUE(w.at(100).textSelected);
            EXPECT_EQ(w.controlText(100), c.text);
            w.click(kCancelId);
        }
    });
    int result = dialog.run(host);
    if (accepted) {
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(value, c.stored);
    } else {
        EXPECT_EQ(result, 0);
        // The count is asserted, not just expected, because the lines after it index the first
        // message.
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0], c.message);
        EXPECT_EQ(host.messages().shown()[0].caption, "");
        EXPECT_EQ(host.messages().shown()[0].icon, MessageIcon::Error);
        EXPECT_EQ(value, 7.0);
    }
}

// The limits are inclusive: 1 and 8 pass for 1 to 8, while 9 fails. An empty text counts as 0, yet
// a lone blank is refused; a leading blank is accepted and a trailing one is not. "nan", "inf" and
// "0x10" are refused although strtod would read them, and "1e999", too large for a double, is
// reported as an invalid number and not as out of range.
INSTANTIATE_TEST_SUITE_P(
    Texts, RealFieldChecks,
    ::testing::Values(
        RealCase{"12a", 0, 0, "Invalid number", 0}, RealCase{"", 0, 0, "", 0.0},
        RealCase{"-1000", 0, 0, "", -1000.0}, RealCase{"9", 1, 8, "Value out of range", 0},
        RealCase{"8", 1, 8, "", 8.0}, RealCase{"1", 1, 8, "", 1.0},
        RealCase{"2.5 ", 0, 0, "Invalid number", 0}, RealCase{" +2.5", 0, 0, "", 2.5},
        RealCase{"1e3", 0, 0, "", 1000.0}, RealCase{"nan", 0, 0, "Invalid number", 0},
        RealCase{"inf", 0, 0, "Invalid number", 0}, RealCase{"1e999", 0, 0, "Invalid number", 0},
        RealCase{"0x10", 0, 0, "Invalid number", 0}, RealCase{"-", 0, 0, "Invalid number", 0},
        RealCase{" ", 0, 0, "Invalid number", 0}));

TEST_F(DialogFramework, WithTwoInvalidFieldsTheNewestIsReportedAndNothingIsStored)
{
    double older = 1.0, newer = 2.0;
    std::int32_t count = 5;
    Dialog dialog(kTestDialog);
    // The oldest field gets a valid text, "7". It must still keep 5, because nothing is stored
    // until all the fields have passed.
    dialog.addField<IntegerField>(102, count, 0, 10);
    dialog.addField<RealField>(100, older);
    // This is the newest binder. Its "4" exceeds the maximum 3, so the range message wins over the
    // "Invalid number" that "x" in field 100 would give, and only one box appears.
    dialog.addField<RealField>(101, newer, 1.0, 0.0, 3.0);
    host.whenOpened([&](FakeDialogWindow &w) {
        w.type(102, "7");
        w.type(100, "x");
        w.type(101, "4");
        w.click(kOkId);
        EXPECT_EQ(w.focused(), 101);
        EXPECT_TRUE(w.at(101).textSelected);
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Value out of range"}));
    EXPECT_EQ(older, 1.0);
    EXPECT_EQ(newer, 2.0);
    EXPECT_EQ(count, 5);
}

// Like RealCase, with a flag that picks the width of the bound variable, because that width limits
// the value too.
struct IntegerCase {
    const char *text;
    bool sixteenBit;
    std::int32_t minimum, maximum;
    const char *message;
    std::int32_t stored;
};

class IntegerFieldChecks : public DialogFramework,
                           public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IntegerFieldChecks, OkAcceptsOrNamesTheFault)
{
    const IntegerCase c = GetParam();
    std::int16_t small = 3;
    std::int32_t large = 3;
    Dialog dialog(kTestDialog);
    // The same field class binds either width; the variable passed decides how large a number may
    // be stored.
    if (c.sixteenBit)
        dialog.addField<IntegerField>(100, small, c.minimum, c.maximum);
    else
        dialog.addField<IntegerField>(100, large, c.minimum, c.maximum);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "3");
        w.type(100, c.text);
        w.click(kOkId);
        // After a refusal the window is still open and needs Cancel. After an accepted OK it has
        // ended and must not be clicked again.
        if (!w.ended())
            w.click(kCancelId);
    });
    // Whether OK was accepted or Cancel ended it differs by case; the stored value tells.
    (void)dialog.run(host);
    std::int32_t stored = c.sixteenBit ? small : large;
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(messages().empty());
        EXPECT_EQ(stored, c.stored);
    } else {
        EXPECT_EQ(messages(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(stored, 3);
    }
}

// 70000 fits no 16-bit variable (largest 32767), so it is out of range even without limits.
// 4294967296 is 2 to the power 32 and does not fit 32 bits either, but there the message is
// "Invalid number". -70000 passes because its variable has 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerFieldChecks,
    ::testing::Values(IntegerCase{"8", true, 1, 8, "", 8},
                      IntegerCase{"9", true, 1, 8, "Value out of range", 0},
                      IntegerCase{"2.5", false, 0, 0, "Invalid number", 0},
                      IntegerCase{"-70000", false, 0, 0, "", -70000},
                      IntegerCase{"70000", true, 0, 0, "Value out of range", 0},
                      IntegerCase{"4294967296", false, 0, 0, "Invalid number", 0},
                      IntegerCase{"", false, 0, 0, "", 0}));

TEST_F(DialogFramework, IntegerSpinStepsByOneAndClamps)
{
    std::int16_t index = 7;
    Dialog dialog(kTestDialog);
    IntegerField &field = dialog.addField<IntegerField>(100, index, 1, 8);
    dialog.addField<SpinField>(1100, field);
    host.whenOpened([&](FakeDialogWindow &w) {
        // From 7 the first step gives 8 and the second is held at the maximum 8. Since the final 7
        // equals the starting value, the text checks in between are what prove that the spin
        // moved.
        w.spin(1100, scroll::kLineUp);
        w.spin(1100, scroll::kLineUp);
        EXPECT_EQ(w.controlText(100), "8");
        w.spin(1100, scroll::kLineDown);
        EXPECT_EQ(w.controlText(100), "7");
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(index, 7);
}

TEST_F(DialogFramework, ComboShowsTheIndexedTextAndRefusesAnUnknownText)
{
    std::int16_t index = 1;
    Dialog dialog(kTestDialog);
    // The variable holds a position in the list, so 1 shows "Pendant" and 0 stands for "None".
    dialog.addField<ChoiceField>(104, std::vector<std::string>{"None", "Pendant"}, index);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.at(104).items, (std::vector<std::string>{"None", "Pendant"}));
        EXPECT_EQ(w.controlText(104), "Pendant");
        EXPECT_EQ(w.focused(), 104); // the oldest binder is a choice: it gets the focus
        // Matching is case-sensitive: "pendant" is not "Pendant", so there is no index to store
        // and OK is refused. Choosing entry 0 afterwards makes the second OK succeed.
        w.type(104, "pendant");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_TRUE(w.at(104).textSelected);
        w.choose(104, 0);
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Cannot match value"}));
    EXPECT_EQ(index, 0);
}

// A binder that counts the changes it is told about.
class CountingChoice : public ChoiceField {
public:
    using ChoiceField::ChoiceField;
    void changed(Dialog &dialog) override
    {
        // Reads the control at the moment of the notice. A notice that came before the new text
        // was in place would record "MM" here.
        seen.push_back(dialog.window()->controlText(id()));
        ChoiceField::changed(dialog);
    }
    std::vector<std::string> seen;
};

TEST_F(DialogFramework, SelectionChangeIsToldOnceTheNewTextIsInPlace)
{
    // The same script runs with both values of the fake's last choose argument, and the recorded
    // texts must not differ. Each pass has its own dialog and index.
    for (bool toldAfter : {false, true}) {
        std::int16_t index = 0;
        Dialog dialog(kTestDialog);
        auto &field = dialog.addField<CountingChoice>(105, std::vector<std::string>{"MM", "Inches"},
                                                      IntegerRef(index));
        host.whenOpened([&](FakeDialogWindow &w) {
            w.choose(105, 1, toldAfter);
            w.otherMessage();
            w.click(kOkId);
        });
        EXPECT_EQ(dialog.run(host), 1);
        // Once for the selection, once more when OK takes the focus away.
        EXPECT_EQ(field.seen, (std::vector<std::string>{"Inches", "Inches"})) << toldAfter;
        EXPECT_EQ(index, 1);
    }
}

TEST_F(DialogFramework, ChoiceWithATextBufferKeepsSizeMinusOneCharacters)
{
    std::string model = "RX20";
    Dialog dialog(kTestDialog);
    // Bound to a string, the combo accepts a text outside its list. The size 4 applies when
    // storing, so "RX20" is still shown whole while "Custom" is cut to "Cus".
    dialog.addField<ChoiceField>(104, std::vector<std::string>{"RX20", "RX60"}, model, 4);
    // Without a variable the binder just fills the list and has nothing to store.
    dialog.addField<ChoiceField>(111, std::vector<std::string>{"one", "two"});
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(104), "RX20");
        EXPECT_EQ(w.at(111).items, (std::vector<std::string>{"one", "two"}));
        w.type(104, "Custom");
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(model, "Cus");
}

TEST_F(DialogFramework, TextFieldLoadsAndStoresWithinItsSize)
{
    std::string text = "hello";
    Dialog dialog(kTestDialog);
    // A size of 6 leaves room for 5 characters, as in a C buffer with its terminator: "a longer
    // text" is stored as "a lon".
    dialog.addField<TextField>(100, text, 6);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "hello");
        w.type(100, "a longer text");
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(text, "a lon");

    // "Maß" is 4 bytes: a buffer of 4 keeps "Ma", not half of the "ß".
    Dialog utf8(kTestDialog);
    // Three bytes may be kept, which would end after the first of the two bytes of "ß". The cut
    // therefore moves back to the last whole character.
    utf8.addField<TextField>(100, text, 4);
    host.whenOpened([&](FakeDialogWindow &w) {
        w.type(100, "Ma\xc3\x9f");
        w.click(kOkId);
    });
    EXPECT_EQ(utf8.run(host), 1);
    EXPECT_EQ(text, "Ma");
}

// A check box binder that counts its changes.
class CountingCheck : public CheckField {
public:
    using CheckField::CheckField;
    void changed(Dialog &dialog) override
    {
        ++changes;
        CheckField::changed(dialog);
    }
    int changes = 0;
};

TEST_F(DialogFramework, CheckBoxClickedTwiceLeavesTheFlag)
{
    bool flag = true;
    std::int16_t other = 0;
    Dialog dialog(kTestDialog);
    auto &field = dialog.addField<CountingCheck>(108, IntegerRef(flag));
    dialog.addField<CheckField>(120, other); // the label 120 stands in for a second box
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_TRUE(w.at(108).checked);
        // Two clicks go from checked to unchecked and back, giving two changes. OK adds none here,
        // whereas the choice above is told once more when it loses the focus.
        w.click(108);
        EXPECT_FALSE(w.at(108).checked);
        w.click(108);
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_TRUE(flag);
    EXPECT_EQ(field.changes, 2);

    // A single click is needed as a counterpart, because two clicks alone would also pass if OK
    // never stored the flag.
    Dialog once(kTestDialog);
    once.addField<CheckField>(108, IntegerRef(flag));
    host.whenOpened([&](FakeDialogWindow &w) {
        w.click(108);
        w.click(kOkId);
    });
    EXPECT_EQ(once.run(host), 1);
    EXPECT_FALSE(flag);
}

TEST_F(DialogFramework, RadioGroupChecksTheIndexedButtonAndStoresTheClickedOne)
{
    std::int16_t index = 1;
    Dialog dialog(kTestDialog);
    // Both buttons share one variable and are told the first and last id of the group. The index
    // is the distance from the first id, so 1 selects 107 (106 + 1).
    dialog.addField<RadioField>(106, index, 106, 107);
    dialog.addField<RadioField>(107, index, 106, 107);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_FALSE(w.at(106).checked);
        EXPECT_TRUE(w.at(107).checked);
        w.click(106);
        EXPECT_TRUE(w.at(106).checked);
        EXPECT_FALSE(w.at(107).checked);
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);
    EXPECT_EQ(index, 0);
}

TEST_F(DialogFramework, ButtonFieldEndsWithItsIdWithoutValidatingOrStoring)
{
    double value = 1.0;
    Dialog dialog(kTestDialog);
    dialog.addField<RealField>(100, value);
    dialog.addField<ButtonField>(109);
    host.whenOpened([&](FakeDialogWindow &w) {
        // "oops" would make OK fail. The button returns its own id, 109, as the result of run
        // without looking at the field, so no message appears.
        w.type(100, "oops");
        w.click(109);
    });
    EXPECT_EQ(dialog.run(host), 109);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value, 1.0);
}

TEST_F(DialogFramework, CancelChangesNoVariable)
{
    double value = 1.0;
    std::int16_t index = 0;
    Dialog dialog(kTestDialog);
    dialog.addField<RealField>(100, value);
    dialog.addField<ChoiceField>(105, std::vector<std::string>{"MM", "Inches"}, index);
    host.whenOpened([&](FakeDialogWindow &w) {
        w.type(100, "5");
        w.choose(105, 1);
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(value, 1.0);
    EXPECT_EQ(index, 0);
}

TEST_F(DialogFramework, OpeningShowsEnablesLoadsAndSetsCaptionLabelAndFocus)
{
    double a = 1.0, b = 2.0;
    Dialog dialog(kTestDialog);
    dialog.setCaption("Other caption");
    dialog.setLabel("Label text");
    // The label text goes to control 100, so the fields use 101 and 102; a binder on 100 would
    // load its value over it.
    dialog.addField<RealField>(101, a); // oldest: gets the focus
    dialog.addField<RealField>(102, b);
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_TRUE(w.openedWithFocus());
        EXPECT_EQ(w.caption(), "Other caption");
        EXPECT_EQ(w.controlText(100), "Label text");
        EXPECT_EQ(w.focused(), 101);
        EXPECT_TRUE(w.at(101).textSelected);
        EXPECT_TRUE(w.at(102).enabled);
        w.click(kOkId);
    });
    EXPECT_EQ(dialog.run(host), 1);

    // An oldest binder that is not a text field leaves the default focus.
    bool flag = false;
    Dialog plain(kTestDialog);
    plain.addField<CheckField>(108, IntegerRef(flag));
    plain.addField<RealField>(100, a);
    host.whenOpened([&](FakeDialogWindow &w) {
        // The oldest binder is a check box here, so the focus is left to the window, even though a
        // text field follows. With no setCaption call the template's title is shown.
        EXPECT_FALSE(w.openedWithFocus());
        EXPECT_EQ(w.caption(), "Field test");
        w.click(kCancelId);
    });
    EXPECT_EQ(plain.run(host), 0);
}

TEST_F(DialogFramework, NewerBinderWinsForTheSameId)
{
    double first = 1.0, second = 2.0;
    Dialog dialog(kTestDialog);
    dialog.addField<RealField>(100, first);
    RealField &newer = dialog.addField<RealField>(100, second);
    // Lookup by id returns the newest binder, while loading lets the oldest write last. The two
    // orders meet in this test.
    EXPECT_EQ(dialog.field(100), &newer);
    host.whenOpened([&](FakeDialogWindow &w) {
        // Loading runs newest first, so the oldest binder's value is what stays shown.
        EXPECT_EQ(w.controlText(100), "1");
        // The newer binder answers, but it reads the text on screen. That gives 1, not the 2 its
        // own variable holds.
        EXPECT_EQ(readFieldReal(dialog, 100), 1.0);
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
}

TEST_F(DialogFramework, ReadFieldAnswersByTheBindersKind)
{
    std::int32_t count = 4;
    bool flag = true;
    std::int16_t index = 1;
    double real = 1.5;
    Dialog dialog(kTestDialog);
    dialog.addField<IntegerField>(100, count);
    dialog.addField<RealField>(101, real);
    dialog.addField<CheckField>(108, IntegerRef(flag));
    dialog.addField<ChoiceField>(105, std::vector<std::string>{"MM", "Inches"}, index);
    host.whenOpened([&](FakeDialogWindow &w) {
        // Integer, check and choice binders answer as integers, the check box with 1 for checked
        // and the choice with its index. A real field gives no integer and an integer field no
        // real, instead of a conversion.
        EXPECT_EQ(readFieldInteger(dialog, 100), 4);
        EXPECT_EQ(readFieldInteger(dialog, 108), 1);
        EXPECT_EQ(readFieldInteger(dialog, 105), 1);
        EXPECT_EQ(readFieldInteger(dialog, 101), std::nullopt);
        EXPECT_EQ(readFieldReal(dialog, 101), 1.5);
        EXPECT_EQ(readFieldReal(dialog, 100), std::nullopt);
        // The answer comes from the control and not from count, which is still 4, so a text that
        // does not parse yields no value.
        w.type(100, "x");
        EXPECT_EQ(readFieldInteger(dialog, 100), std::nullopt);
        // The static lookup takes no dialog and searches the current one, so it works only while a
        // dialog is running.
        EXPECT_EQ(Dialog::findField(108), dialog.field(108));
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_EQ(Dialog::current(), nullptr);
}

TEST_F(DialogFramework, MissingTemplateRunsAsMinusOne)
{
    Dialog dialog("NoSuch_dialog");
    // A modal run returns -1 when no window can be made, which keeps it apart from 0 for Cancel.
    // No dialog may remain current afterwards.
    EXPECT_EQ(dialog.run(host), -1);
    EXPECT_EQ(Dialog::current(), nullptr);
    EXPECT_TRUE(host.opened().empty());
}

// Paints a white box with a black frame and counts how often.
class BoxItem : public DrawnItem {
public:
    using DrawnItem::DrawnItem;
    int paints = 0;

protected:
    void paint(Dialog &, ItemCanvas &canvas) override
    {
        ++paints;
        // The repaint test below compares the full list of drawing operations with this one fill.
        // Another drawing call here would change that list.
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), {255, 255, 255});
    }
};

TEST_F(DialogFramework, NestedDialogLeavesTheOuterIntactAndReturnsTheFocusToIt)
{
    double outerValue = 1.0, innerValue = 2.0;
    Dialog outer(kTestDialog);
    outer.addField<RealField>(100, outerValue);
    // The dialog owns the item; the reference is kept to read the paint count while the outer
    // dialog is alive.
    BoxItem &item = outer.addDrawnItem(std::make_unique<BoxItem>(110));
    // The push button opens a second dialog from inside the first.
    class NestingButton : public FieldBinder {
    public:
        NestingButton(int id, FakeDialogHost &host, double &value)
            : FieldBinder(id), host_(host), value_(value)
        {
        }
        int fieldKind() const override { return kButtonFieldKind; }
        int command(Dialog &dialog) override
        {
            // The inner dialog lives entirely within this command of the outer one. Passing the
            // outer window makes it the owner, and once run returns the outer dialog must be
            // current again.
            Dialog inner(kTestDialog);
            inner.addField<RealField>(101, value_);
            innerResult = inner.run(host_, dialog.window());
            EXPECT_EQ(Dialog::current(), &dialog);
            // Returning 0 keeps the outer dialog open, in contrast to ButtonField, whose id ends
            // it.
            return 0;
        }
        // -5 is not a result that run gives in these tests, so it would reveal that the command
        // was never reached.
        int innerResult = -5;

    private:
        FakeDialogHost &host_;
        double &value_;
    };
    auto &button = outer.addField<NestingButton>(109, host, innerValue);

    int activationsBefore = 0, paintsBefore = 0;
    // Scripts are used in the order they were added, one per opened window: this one plays the
    // outer dialog, the next the inner. The inner script runs to its end inside click(109).
    host.whenOpened([&](FakeDialogWindow &w) {
        w.type(100, "5");
        activationsBefore = w.activations();
        paintsBefore = item.paints;
        w.click(109);
        EXPECT_FALSE(w.ended());
        // Closing the inner dialog must activate the outer window exactly once and paint its item
        // again, while the "5" typed but not yet stored survives.
        EXPECT_EQ(w.activations(), activationsBefore + 1);
        EXPECT_GT(item.paints, paintsBefore);
        EXPECT_EQ(w.controlText(100), "5");
        w.click(kOkId);
    });
    host.whenOpened([&](FakeDialogWindow &w) {
        EXPECT_EQ(Dialog::current()->templateName(), kTestDialog);
        EXPECT_NE(w.owner(), nullptr);
        w.type(101, "7");
        w.click(kOkId);
    });
    EXPECT_EQ(outer.run(host), 1);
    EXPECT_EQ(button.innerResult, 1);
    EXPECT_EQ(innerValue, 7.0);
    EXPECT_EQ(outerValue, 5.0);
    EXPECT_EQ(Dialog::current(), nullptr);
}

TEST_F(DialogFramework, ChangesRepaintTheOwnerDrawnItems)
{
    double value = 1.0;
    Dialog dialog(kTestDialog);
    addSpinReal(dialog, 100, value);
    BoxItem &item = dialog.addDrawnItem(std::make_unique<BoxItem>(110));
    host.whenOpened([&](FakeDialogWindow &w) {
        // Opening has already caused redraws, so the count is taken as a base and only the
        // increase is checked.
        int before = w.at(110).redraws;
        w.spin(1100, scroll::kLineUp);
        // The field's own change and the spin bar's each ask for a repaint.
        EXPECT_EQ(w.at(110).redraws, before + 2);
        // The fill covers 60 by 40, the size the template gives control 110.
        EXPECT_EQ(w.lastPainting().operations,
                  (std::vector<std::string>{"fill 0 0 60 40 255,255,255"}));
        w.click(kCancelId);
    });
    EXPECT_EQ(dialog.run(host), 0);
    EXPECT_GT(item.paints, 0);
}

TEST_F(DialogFramework, ModelessDialogStaysCurrentUntilDestroyed)
{
    double value = 3.0;
    {
        Dialog dialog(kTestDialog);
        dialog.setModeless(true);
        dialog.addField<RealField>(100, value);
        // A modeless run returns at once with 1, leaving the window open. The test then drives it
        // directly, without a whenOpened script.
        EXPECT_EQ(dialog.run(host), 1);
        EXPECT_EQ(Dialog::current(), &dialog);
        ASSERT_EQ(host.modeless().size(), 1u);
        FakeDialogWindow &w = *host.modeless()[0];
        EXPECT_EQ(w.controlText(100), "3");
        w.type(100, "4");
        // OK stores 4 while the Dialog object still exists; leaving the block destroys the object
        // and with it the window, after which w must not be used.
        w.click(kOkId);
        EXPECT_EQ(value, 4.0);
    }
    EXPECT_EQ(Dialog::current(), nullptr);
    EXPECT_TRUE(host.modeless().empty());
    EXPECT_EQ(host.destroyedModeless(), 1);

    Dialog missing("NoSuch_dialog");
    missing.setModeless(true);
    // When modeless, a missing template gives 0, not the -1 of a modal run.
    EXPECT_EQ(missing.run(host), 0);
    EXPECT_EQ(Dialog::current(), nullptr);
}

TEST_F(DialogFramework, ModelessDialogsClosedInAnyOrderLeaveNoStaleCurrentDialog)
{
    double a = 1.0, b = 2.0;
    // Held by pointers so that the test can choose the order of destruction; plain locals would
    // always close in reverse order.
    auto first = std::make_unique<Dialog>(kTestDialog);
    first->setModeless(true);
    first->addField<RealField>(100, a);
    auto second = std::make_unique<Dialog>(kTestDialog);
    second->setModeless(true);
    second->addField<RealField>(100, b);
    ASSERT_EQ(first->run(host), 1);
    ASSERT_EQ(second->run(host), 1);
    EXPECT_EQ(Dialog::current(), second.get());
    // Removing a dialog that is not current must leave the current one alone. Closing the second
    // must then give null and not fall back to the destroyed first.
    first.reset(); // the older one closes first
    EXPECT_EQ(Dialog::current(), second.get());
    second.reset();
    EXPECT_EQ(Dialog::current(), nullptr);
    EXPECT_EQ(host.destroyedModeless(), 2);
}

} // namespace
} // namespace ruvize
