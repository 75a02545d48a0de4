#include "machine/dc_servo_axes.h"
#include "machine/machine.h"
#include "machine/update_password.h"
#include "modal_driver.h"
#include "platform/port_io.h"
#include "qt/qt_dialog_host.h"
#include "qt/secret_edit.h"
#include "settings/settings.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/dialogs/component_setup_dialogs.h"
#include "ui/dialogs/configure_dialog.h"

#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

namespace ruvize {
namespace {

using testing::whenModalShown;

template <typename W> W *child(QtDialogWidget *dialog, int id)
{
    return dialog->findChild<W *>(QString("control%1").arg(id));
}

// Types the text key by key, as the operator does: no copy of the whole text is made on the way.
void typeInto(QWidget *widget, const char *text)
{
    for (const char *c = text; *c; ++c) {
        const QString character(QChar::fromLatin1(*c));
        const int key = QChar::fromLatin1(*c).toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, character);
        QApplication::sendEvent(widget, &release);
    }
}

// Whether the edit shows what is typed: the picture of one text against another of its length.
bool showsTheText(SecretEdit *edit)
{
    edit->clear();
    typeInto(edit, "tuvix");
    const QImage typed = edit->grab().toImage();
    edit->clear();
    typeInto(edit, "abcde");
    const bool differs = edit->grab().toImage() != typed;
    edit->clear();
    return differs;
}

// Whether any writable memory of the process (heap and anonymous mappings, read through
// /proc/self/mem, which the sanitizers do not watch) holds the bytes.
bool memoryHolds(std::string_view needle)
{
    std::ifstream maps("/proc/self/maps");
    const int memory = ::open("/proc/self/mem", O_RDONLY);
    if (memory < 0)
        return false;
    std::vector<char> chunk(1 << 20);
    bool found = false;
    std::string line;
    while (!found && std::getline(maps, line)) {
        std::uintptr_t start = 0, end = 0;
        char rights[5] = {};
        char path[256] = {};
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " %4s %*s %*s %*s %255s", &start,
                        &end, rights, path) < 3)
            continue;
        const bool anonymous = path[0] == '\0' || std::string_view(path) == "[heap]";
        // Reserved address space of the sanitizers and the like is far larger than any heap.
        if (std::string_view(rights).substr(0, 2) != "rw" || !anonymous || end - start > (1u << 30))
            continue;
        for (std::uintptr_t at = start; !found && at < end;) {
            const std::size_t size = std::min<std::uintptr_t>(chunk.size(), end - at);
            const ssize_t got = ::pread(memory, chunk.data(), size, static_cast<off_t>(at));
            if (got <= 0)
                break;
            found = std::string_view(chunk.data(), static_cast<std::size_t>(got)).find(needle) !=
                    std::string_view::npos;
            // Overlap the chunks so that no text is missed at a boundary.
            at += static_cast<std::size_t>(got) > needle.size() ? got - needle.size() : got;
        }
    }
    ::close(memory);
    return found;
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
    bool shown = true;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        caption = w->windowTitle();
        auto *password = child<SecretEdit>(w, 124);
        shown = showsTheText(password);
        typeInto(password, "tuvix");
        child<QLineEdit>(w, 119)->setText("700");
        child<QPushButton>(w, kOkId)->click();
    });
    machine.components().axes().Setup();
    EXPECT_EQ(caption, "DC Axes Setup");
    EXPECT_FALSE(shown);
    EXPECT_EQ(dynamic_cast<DcServoAxes &>(machine.components().axes()).homeVoltage, 700);
    EXPECT_EQ(settings.readSetting("MDCAxesRX20", "home_volt", 0), 700);
}

TEST_F(QtSetupDialogs, TheConfigureDialogOffersEachSlotsChoices)
{
    Machine machine(clock, board, messages, settings);
    QStringList changers;
    bool shown = true;
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        shown = showsTheText(child<SecretEdit>(w, 101));
        auto *combo = child<QComboBox>(w, 106);
        for (int i = 0; i < combo->count(); ++i)
            changers << combo->itemText(i);
        typeInto(child<SecretEdit>(w, 101), "TUVIX");
        combo->setCurrentIndex(1);
        child<QPushButton>(w, kOkId)->click();
    });
    EXPECT_EQ(runConfigureDialog(host, machine, messages), 1);
    EXPECT_FALSE(shown);
    EXPECT_EQ(changers, (QStringList{"None", "Manual", "Standard stepper control turret"}));
    EXPECT_EQ(readStoredSelectionText(settings), "None,None,None,None,Manual,None");
}

// What the command line stores is UTF-8, so the edit keeps UTF-8: a password with accents or
// signs from beyond the first plane typed in the window is the one set there.
TEST(SecretEditTest, KeepsUtf8AndTakesBackWholeCharacters)
{
    SecretEdit edit(nullptr);
    const auto press = [&](int key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&edit, &event);
    };
    for (const QString &typed : {QString("M"), QString::fromUtf8("ü"), QString::fromUtf8("€"),
                                 QString::fromUtf8("\xF0\x9F\x94\xA7")})
        press(Qt::Key_unknown, typed);
    EXPECT_EQ(edit.text(), "M\xC3\xBC\xE2\x82\xAC\xF0\x9F\x94\xA7");
    EXPECT_EQ(edit.characterCount(), 4u);
    press(Qt::Key_Backspace, QString());
    press(Qt::Key_Backspace, QString());
    EXPECT_EQ(edit.text(), "M\xC3\xBC");
    // Control characters and shortcuts are no text.
    press(Qt::Key_Return, "\r");
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, "\x16");
    QApplication::sendEvent(&edit, &paste);
    EXPECT_EQ(edit.text(), "M\xC3\xBC");
    // Past its capacity it takes nothing more, and what it holds is longer than any password.
    for (std::size_t i = 0; i < SecretEdit::kCapacity; ++i)
        press(Qt::Key_K, "k");
    EXPECT_EQ(edit.text().size(), SecretEdit::kCapacity);
    EXPECT_STREQ(updatePasswordFault(edit.text()), kUpdatePasswordTooLong);
}

// Once the dialog has closed, no copy of the typed password is left in memory, in the case it
// was typed or upper-cased. Backspace takes back a character as the operator expects.
TEST_F(QtSetupDialogs, ATypedPasswordIsWipedWhenTheDialogCloses)
{
    constexpr const char *kTyped = "wiped-Password-Of-A-Mill-Operator-q7x9z2k";
    constexpr const char *kTypedUpper = "WIPED-PASSWORD-OF-A-MILL-OPERATOR-Q7X9Z2K";
    ASSERT_TRUE(storeUpdatePassword(settings, "right"));
    FrameworkSetupDialogs dialogs(host);
    Machine machine(clock, board, messages, settings);
    machine.setSetupDialogs(&dialogs);
    machine.configure(splitSelection("Standard DC control,RX20 Axes,None,None,None,None"));
    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        auto *password = child<SecretEdit>(w, 124);
        typeInto(password, "rightx");
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(password, &backspace);
        EXPECT_EQ(password->characterCount(), 5u);
        child<QPushButton>(w, kOkId)->click();
    });
    machine.components().axes().Setup();
    EXPECT_TRUE(messages.shown().empty()) << messages.texts()[0];

    whenModalShown<QtDialogWidget>([&](QtDialogWidget *w) {
        typeInto(child<SecretEdit>(w, 124), kTyped);
        child<QPushButton>(w, kOkId)->click();
    });
    machine.components().axes().Setup();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kWrongUpdatePassword});
    // The picked part of the text is longer than a freed block's first bytes, which the
    // allocator may overwrite.
    EXPECT_FALSE(memoryHolds(std::string_view(kTyped).substr(16)));
    EXPECT_FALSE(memoryHolds(std::string_view(kTypedUpper).substr(16)));
}

} // namespace
} // namespace ruvize
