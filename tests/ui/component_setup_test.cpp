/*
 * Drives the setup dialogs of the machine's components and the configure dialog from start to
 * finish with a scripted operator. A test queues a script on the fake host, then calls Setup() or
 * runConfigureDialog, which opens the dialog and runs the script; afterwards it checks the
 * component's fields, the settings file and the messages. The tests cover accepted, refused and
 * cancelled input, password handling, and the replacement of components when a new selection is
 * taken.
 */
#include "machine/dc_servo_axes.h"
#include "machine/dc_spindle.h"
#include "machine/machine.h"
#include "machine/null_components.h"
#include "machine/turret_tool_changer.h"
#include "machine/update_password.h"
#include "platform/port_io.h"
#include "settings/settings.h"
#include "support/fake_dialog_host.h"
#include "support/temp_dir.h"
#include "ui/dialogs/component_setup_dialogs.h"
#include "ui/dialogs/configure_dialog.h"

#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <algorithm>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;
using testing::TempDir;

// The slots are, in order, interface, axes, spindle, pendant, tool changer and M codes; the tests
// index and compare selections by that order.
constexpr const char *kDcMill = "Standard DC control,RX20 Axes,RX20 Spindle,Standard pendant,"
                                "Standard stepper control turret,Standard M codes";

// Two recorders of messages are in play. Refused passwords arrive in messages, while complaints
// raised inside an open dialog, such as a value out of range, arrive in host.messages(). Checking
// the right one tells which stage refused the input.
class ComponentSetup : public ::testing::Test {
protected:
    ComponentSetup() : machine(clock, board, messages, settings)
    {
        machine.setSetupDialogs(&dialogs);
        machine.configure(splitSelection(kDcMill));
    }

    // Gives "" while no file has been written, which lets a test show that nothing was stored.
    std::string settingsFile() { return TempDir::read(dir.file("zezerizo.ini")); }
    // Fetched anew on each call because configuring replaces the components; the cast to a
    // reference throws if a different kind is installed.
    DcServoAxes &axes() { return dynamic_cast<DcServoAxes &>(machine.components().axes()); }
    TurretToolChanger &turret()
    {
        return dynamic_cast<TurretToolChanger &>(machine.components().toolChanger());
    }
    // Lines of the file that hold a key (not section headers).
    static int keyLines(const std::string &text)
    {
        // Counts equals signs, which matches the number of keys as long as no value contains one.
        return static_cast<int>(std::count(text.begin(), text.end(), '='));
    }

    // The order of these members matters: the settings need the directory's path, the dialogs need
    // the host, and the machine refers to the objects above it. Destruction runs backwards, so the
    // machine goes first and the directory last.
    TempDir dir;
    Settings settings{dir.path().string()};
    testing::VirtualClock clock;
    AbsentBoard board;
    testing::ScriptedMessageBoxes messages;
    FakeDialogHost host;
    FrameworkSetupDialogs dialogs{host};
    Machine machine;
};

// Only two values are typed, yet 24 keys are expected in the file: accepting the dialog stores the
// untouched values as well.
TEST_F(ComponentSetup, TheRightPasswordInLowerCaseWritesEveryAxesKey)
{
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "DC Axes Setup");
        // The first row is the axes' travel below home, which machine runs take as limits.
        ASSERT_GE(w.labels().size(), 3u);
        EXPECT_EQ(w.labels()[1], "Travel");
        EXPECT_EQ(w.at(124).kind, ControlKind::PasswordEdit);
        EXPECT_EQ(w.controlText(124), "");
        EXPECT_EQ(w.controlText(100), "285");
        EXPECT_TRUE(w.has(1123)); // the spin bar of the last value
        w.type(124, "tuvix");
        w.type(117, "35");
        w.type(103, "600");
        w.click(kOkId);
    });
    axes().Setup();
    // An empty list here means that the password was accepted.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(axes().jogVoltage, 35);
    EXPECT_EQ(axes().countsPerUnit[0], 600.0);
    const std::string written = settingsFile();
    EXPECT_EQ(keyLines(written), 24);
    // Searching for the header and the first key as one string also checks that the key directly
    // follows its section header.
    EXPECT_NE(written.find("[MDCAxesRX20]\nxmaxtravel=285.000000\n"), std::string::npos);
    EXPECT_NE(written.find("xcounts=600.000000"), std::string::npos);
    // One search string over three lines checks the order of the keys together with their values.
    EXPECT_NE(written.find("zvolts[2]=1200.000000\nrapidfeedrate=4000.000000\njog_volt=35.000000"),
              std::string::npos);
    EXPECT_NE(written.find("maxindexpulse=3.000000"), std::string::npos);
}

// The password is typed once and still counts at the second OK, since a refused value leaves the
// dialog and its fields as they are.
TEST_F(ComponentSetup, AValueTheDrivesCannotTakeKeepsTheDialogOpen)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(124, "TUVIX");
        w.type(117, "5000");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        w.type(117, "30");
        w.click(kOkId);
    });
    axes().Setup();
    // Exactly one message shows that the second OK, with 30, raised no complaint.
    EXPECT_EQ(host.messages().texts(), std::vector<std::string>{"Value out of range"});
    EXPECT_EQ(axes().jogVoltage, 30);
}

// The spindle's dialog refuses what its settings would refuse when read back.
TEST_F(ComponentSetup, ASpindleValueTheSettingsRefuseKeepsTheDialogOpen)
{
    machine.configure(splitSelection(kDcMill));
    auto &spindle = dynamic_cast<DcSpindle &>(machine.components().spindle());
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(100, "TUVIX");
        w.type(103, "0"); // a maximum of 0 rpm would divide the speed command by 0
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        w.type(103, "4500");
        w.click(kOkId);
    });
    spindle.Setup();
    EXPECT_EQ(host.messages().texts(), std::vector<std::string>{"Value out of range"});
    EXPECT_EQ(spindle.maxRpm, 4500.0);
}

// A wrong password does not hold the dialog open as a wrong value does. The dialog ends, the
// refusal is shown through the machine's message boxes, and the typed 5000 gives way to the stored
// 3000.
TEST_F(ComponentSetup, AWrongPasswordWritesNothingAndReloadsTheStoredValues)
{
    // Stored before the machine is configured again, so that the newly made spindle starts with
    // 3000 and the dialog shows it.
    settings.writeSetting("MDCSpindleRX20", "maxrpm", 3000);
    machine.configure(splitSelection(kDcMill));
    auto &spindle = dynamic_cast<DcSpindle &>(machine.components().spindle());
    // Taken after the 3000 was stored, so the comparison at the end covers only what the dialog
    // did.
    const std::string before = settingsFile();
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "DC spindle setup");
        EXPECT_EQ(w.controlText(103), "3000");
        w.type(100, "WRONG");
        w.type(103, "5000");
        w.click(kOkId);
    });
    spindle.Setup();
    ASSERT_EQ(messages.texts(), std::vector<std::string>{"The update password is not correct."});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(spindle.maxRpm, 3000.0);
    EXPECT_EQ(settingsFile(), before);
}

// Follows both timeouts from the edit through the field to the key: 105 sets grabTimeout and
// timeout2, 106 sets releaseTimeout and timeout3. Different numbers are typed so that a swap would
// be noticed.
TEST_F(ComponentSetup, TheTurretTimeoutsAreLabelledByWhatTheyTime)
{
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Toolchanger setup");
        w.type(100, "TUVIX");
        w.type(105, "4000"); // "Grab timeout"
        w.type(106, "6000"); // "Release timeout"
        w.click(kOkId);
    });
    turret().Setup();
    EXPECT_EQ(turret().grabTimeout, 4000);
    EXPECT_EQ(turret().releaseTimeout, 6000);
    EXPECT_EQ(settings.readSetting("MDCToolchanger", "timeout2", 0), 4000);
    EXPECT_EQ(settings.readSetting("MDCToolchanger", "timeout3", 0), 6000);

    // The label beside each edit says which wait it is.
    const DialogTemplate t = setupTemplate({"T",
                                            "C",
                                            100,
                                            {{"Grab timeout", {{105, nullptr, nullptr}}, ""},
                                             {"Release timeout", {{106, nullptr, nullptr}}, ""}}});
    // The two lookups return different values when they find nothing. With the offset of 4 a label
    // not found gives -5, which cannot equal the -2 of an edit not found, so two failed searches
    // do not pass as a match.
    auto rowOf = [&](const std::string &text) {
        for (const DialogControl &c : t.controls)
            if (c.text == text)
                return c.y;
        return -1;
    };
    auto editRow = [&](int id) {
        for (const DialogControl &c : t.controls)
            if (c.id == id)
                return c.y;
        return -2;
    };
    // A label is placed 4 units lower than its edit: an edit at y 20 has its label at 24.
    EXPECT_EQ(rowOf("Grab timeout") - 4, editRow(105));
    EXPECT_EQ(rowOf("Release timeout") - 4, editRow(106));
}

// The clamp height stays at its default and the file is still empty, so neither configuring the
// machine nor cancelling the dialog wrote a setting.
TEST_F(ComponentSetup, CancelKeepsTheValuesAndAskForNoPassword)
{
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(101, "-50");
        w.click(kCancelId);
    });
    turret().Setup();
    EXPECT_EQ(turret().clampHeight, -84.85);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(settingsFile(), "");
}

// The password is stored in mixed case and must match in any case. The file is searched for both
// the typed and the upper-case form, so that neither spelling is left readable in it.
TEST_F(ComponentSetup, AStoredPasswordIsKeptOnlyAsAHashAndReplacesTheDefault)
{
    ASSERT_TRUE(storeUpdatePassword(settings, "Mill42"));
    const std::string file = settingsFile();
    EXPECT_EQ(file.find("MILL42"), std::string::npos);
    EXPECT_EQ(file.find("Mill42"), std::string::npos);
    EXPECT_NE(file.find("updatepasswordhash=$y$"), std::string::npos);
    // A null result means that the password is accepted; otherwise the result is the message to
    // show.
    EXPECT_STREQ(updatePasswordRefusal(settings, "mill42"), nullptr);
    EXPECT_STREQ(updatePasswordRefusal(settings, "MILL42"), nullptr);
    // Once a password is stored, the default one no longer works.
    EXPECT_STREQ(updatePasswordRefusal(settings, "TUVIX"), kWrongUpdatePassword);
    // A text that merely begins like the password is refused.
    EXPECT_STREQ(updatePasswordRefusal(settings, "MILL4"), kWrongUpdatePassword);
    // Two hashes of one password differ: they are salted.
    EXPECT_NE(hashUpdatePassword("Mill42"), hashUpdatePassword("Mill42"));
}

// A typed text longer than a password may be is refused as such, in both kinds of dialog: cut
// to the limit it would match a password of exactly that length.
TEST_F(ComponentSetup, TheDialogsTakeTheWholePasswordAndSayWhyTheyRefuseIt)
{
    // A password of exactly the permitted length must still be storable; the first case below adds
    // one byte to it.
    const std::string longest(kUpdatePasswordMaxBytes, 'k');
    ASSERT_TRUE(storeUpdatePassword(settings, longest));
    const std::string before = settingsFile();
    struct Case {
        std::string typed;
        const char *message;
    };
    // The second text is five letters, a zero byte and one more letter, seven bytes in all. Read
    // as a C string it would end after the fifth, so the dialogs have to pass on the full length
    // for the right message to appear.
    const Case cases[] = {
        {longest + "k", kUpdatePasswordTooLong},
        {longest.substr(0, 5) + std::string(1, '\0') + "k", kUpdatePasswordHasNul},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        // The recorder keeps messages across rounds; clearing it leaves just the two of this case,
        // one from each dialog.
        messages.clear();
        host.whenOpened([&](FakeDialogWindow &w) {
            w.type(124, c.typed);
            w.type(117, "35");
            w.click(kOkId);
        });
        axes().Setup();
        host.whenOpened([&](FakeDialogWindow &w) {
            w.type(101, c.typed);
            w.choose(106, 1);
            w.click(kOkId);
        });
        // The result is 0 when the selection was not taken and 1 when it was.
        EXPECT_EQ(runConfigureDialog(host, machine, messages), 0);
        EXPECT_EQ(messages.texts(), (std::vector<std::string>{c.message, c.message}));
        // The 35 was typed along with the refused password, so it must reach neither the component
        // nor the file.
        EXPECT_NE(axes().jogVoltage, 35);
        EXPECT_EQ(settingsFile(), before);
    }
}

// The password is typed and checked with core dumps off; afterwards they are as they were.
TEST_F(ComponentSetup, NoCoreDumpWhileAPasswordDialogIsOpen)
{
    // Both values belong to the whole process, so they are read before the dialogs open and
    // compared again at the end.
    const int dumpable = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
    const rlim_t coreLimit = limit.rlim_cur;
    int opened = 0;
    // One script serves both dialogs. The axes dialog has its password field at 124; the configure
    // dialog has no such control, so 101 is used there.
    const auto typeWithCoreDumpsOff = [&](FakeDialogWindow &w) {
        ++opened;
        rlimit during{};
        EXPECT_EQ(getrlimit(RLIMIT_CORE, &during), 0);
        EXPECT_EQ(during.rlim_cur, 0u);
        EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
        w.type(w.has(124) ? 124 : 101, "tuvix");
        w.click(kOkId);
    };
    host.whenOpened(typeWithCoreDumpsOff);
    axes().Setup();
    host.whenOpened(typeWithCoreDumpsOff);
    EXPECT_EQ(runConfigureDialog(host, machine, messages), 1);
    // The checks inside the script count only if it ran; this proves that it did so for both
    // dialogs.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), dumpable);
    ASSERT_EQ(getrlimit(RLIMIT_CORE, &limit), 0);
    EXPECT_EQ(limit.rlim_cur, coreLimit);
}

// Changes only the tool changer and expects all six components to be made anew, including the five
// whose names stay the same.
TEST_F(ComponentSetup, TheConfigureDialogRecreatesAllSixComponents)
{
    machine.configure(splitSelection("None,None,None,None,None,None"));
    storeSelection(settings, splitSelection("None,None,None,None,None,None"));
    auto &nullAxes = dynamic_cast<NullAxes &>(machine.components().axes());
    // Homing gives the old axes a state of their own, so that IsHomed() returning 0 at the end
    // points to a fresh object. The reference must not be used once the dialog has replaced the
    // components.
    ASSERT_EQ(nullAxes.Home(), 0);
    // Only the addresses are kept, for comparison; the objects behind them are not touched after
    // the dialog. The order must be the same as in the second list.
    const void *before[] = {&machine.components().interface(),   &machine.components().axes(),
                            &machine.components().spindle(),     &machine.components().pendant(),
                            &machine.components().toolChanger(), &machine.components().mCodes()};
    host.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Configure machine");
        EXPECT_EQ(w.controlText(103), "None");
        EXPECT_EQ(w.at(106).items,
                  (std::vector<std::string>{"None", "Manual", "Standard stepper control turret"}));
        w.type(101, "tuvix");
        // Entries count from 0, so index 2 is the turret, the third item checked above.
        w.choose(106, 2);
        w.click(kOkId);
    });
    EXPECT_EQ(runConfigureDialog(host, machine, messages), 1);
    EXPECT_EQ(readStoredSelectionText(settings),
              "None,None,None,None,Standard stepper control turret,None");
    const void *after[] = {&machine.components().interface(),   &machine.components().axes(),
                           &machine.components().spindle(),     &machine.components().pendant(),
                           &machine.components().toolChanger(), &machine.components().mCodes()};
    for (int slot = 0; slot < 6; ++slot)
        EXPECT_NE(before[slot], after[slot]) << slot;
    EXPECT_EQ(machine.components().axes().IsHomed(), 0);
    EXPECT_EQ(machine.components().toolChanger().IsAutomatic(), 1);
}

// Two refusals in one run. An unknown name is caught while the dialog is open and puts the focus
// on the field at fault; with a known name the wrong password then ends the dialog without a
// change.
TEST_F(ComponentSetup, TheConfigureDialogRefusesUnknownTextsAndWrongPasswords)
{
    storeSelection(settings, splitSelection(kDcMill));
    host.whenOpened([](FakeDialogWindow &w) {
        w.type(101, "TUVIX");
        w.type(103, "RX99 Axes");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(w.focused(), 103);
        w.type(103, "RX60 Axes");
        w.type(101, "nope");
        w.click(kOkId);
    });
    EXPECT_EQ(runConfigureDialog(host, machine, messages), 0);
    EXPECT_EQ(host.messages().texts(), std::vector<std::string>{"Cannot match value"});
    EXPECT_EQ(host.messages().shown()[0].caption, "");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"The update password is not correct."});
    // The stored selection and the installed components are checked separately, since either could
    // change without the other.
    EXPECT_EQ(readStoredSelectionText(settings), kDcMill);
    EXPECT_EQ(machine.components().installed()[1], "RX20 Axes");
}

} // namespace
} // namespace ruvize
