/*
 * Checks the Qt message boxes and file dialogs by opening them for real and playing the operator.
 * A callback armed with whenModalShown, or a timer in the last test, acts on the window while
 * show, openFile or saveFile is still waiting for it. The answer that comes back is then compared
 * with the button pressed or the file chosen. The callback has to be armed before the blocking
 * call and must end the window, or the call would not return.
 */
#include "modal_driver.h"
#include "qt/qt_file_dialogs.h"
#include "qt/qt_message_boxes.h"
#include "support/temp_dir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace ruvize {
namespace {

using testing::whenModalShown;

struct BoxCase {
    MessageButtons buttons;
    QMessageBox::StandardButton press; // NoButton: reject the box
    MessageAnswer expected;
};

class QtMessageBoxAnswers : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxAnswers, ShowTextCaptionIconAndAnswerByTheButtonPressed)
{
    const BoxCase c = GetParam();
    QString seenText, seenCaption;
    // Starts as NoIcon, the zero value, so the Warning expected below must have come from the box.
    QMessageBox::Icon seenIcon{};
    QMessageBox::StandardButtons seenButtons;
    whenModalShown<QMessageBox>([&](QMessageBox *box) {
        seenText = box->text();
        seenCaption = box->windowTitle();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        if (c.press == QMessageBox::NoButton)
            box->reject();
        else
            box->button(c.press)->click();
    });
    QtMessageBoxes boxes;
    MessageAnswer answer =
        boxes.show("Save <b>changes</b>?", "Run", MessageIcon::Warning, c.buttons);
    EXPECT_EQ(answer, c.expected);
    EXPECT_EQ(seenText, "Save <b>changes</b>?");
    EXPECT_EQ(seenCaption, "Run");
    EXPECT_EQ(seenIcon, QMessageBox::Warning);
    EXPECT_EQ(seenButtons, qtButtonsOf(c.buttons));
}

// Rejecting a box without pressing a button still gives an answer from its set: Ok when that is
// the sole button, No for YesNo, and Cancel where the set has one.
INSTANTIATE_TEST_SUITE_P(
    ButtonSets, QtMessageBoxAnswers,
    ::testing::Values(
        BoxCase{MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        BoxCase{MessageButtons::Ok, QMessageBox::NoButton, MessageAnswer::Ok},
        BoxCase{MessageButtons::OkCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
        BoxCase{MessageButtons::YesNo, QMessageBox::No, MessageAnswer::No},
        BoxCase{MessageButtons::YesNo, QMessageBox::NoButton, MessageAnswer::No},
        BoxCase{MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes},
        BoxCase{MessageButtons::YesNoCancel, QMessageBox::No, MessageAnswer::No},
        BoxCase{MessageButtons::YesNoCancel, QMessageBox::NoButton, MessageAnswer::Cancel},
        BoxCase{MessageButtons::OverwriteCancel, QMessageBox::Yes, MessageAnswer::Yes},
        BoxCase{MessageButtons::OverwriteCancel, QMessageBox::Cancel, MessageAnswer::Cancel},
        BoxCase{MessageButtons::OverwriteCancel, QMessageBox::NoButton, MessageAnswer::Cancel}));

// Enter pressed from habit must not overwrite a file someone else changed.
TEST(QtMessageBoxes, TheOverwriteQuestionDefaultsToCancel)
{
    QString overwrite;
    whenModalShown<QMessageBox>([&](QMessageBox *box) {
        overwrite = box->button(QMessageBox::Yes)->text();
        // Sent straight to the widget holding the focus, so the test does not depend on the window
        // system delivering a key. sendEvent returns after the event is handled, so the box may
        // already be closed on the next line.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(box->focusWidget() ? box->focusWidget() : box, &press);
        // If Return did not close the box, it is ended here; otherwise show would keep waiting and
        // the test would hang instead of failing.
        if (box->isVisible())
            box->done(0);
    });
    QtMessageBoxes boxes;
    EXPECT_EQ(
        boxes.show("Overwrite?", "Save", MessageIcon::Warning, MessageButtons::OverwriteCancel),
        MessageAnswer::Cancel);
    EXPECT_EQ(overwrite, "Overwrite");
}

// A recovery copy's box closed without a choice keeps the copy: neither Escape nor the title
// bar's close may answer Discard.
TEST(QtMessageBoxes, ARecoveryBoxDismissedAnswersNeitherRecoverNorDiscard)
{
    const std::vector<std::pair<const char *, std::function<void(QMessageBox *)>>> dismissals = {
        {"Escape",
         [](QMessageBox *box) {
             QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &press);
         }},
        {"close", [](QMessageBox *box) { box->close(); }}};
    for (const auto &[how, dismiss] : dismissals) {
        QStringList labels;
        bool closed = true;
        whenModalShown<QMessageBox>([&](QMessageBox *box) {
            // Hidden buttons are left out, so the labels are those the operator can see, whatever
            // else the box holds.
            for (QAbstractButton *button : box->buttons())
                if (button->isVisible())
                    labels << button->text();
            dismiss(box);
            closed = !box->isVisible();
            if (!closed)
                box->done(0); // the box ignored the dismissal; end it for the next case
        });
        QtMessageBoxes boxes;
        const MessageAnswer answer = boxes.show("Recover?", "Recovery", MessageIcon::Question,
                                                MessageButtons::RecoverDiscard);
        EXPECT_EQ(answer, MessageAnswer::Cancel) << how;
        EXPECT_TRUE(closed) << how << " must close the box";
        // The order of the buttons depends on the platform's style, so the labels are sorted
        // before they are compared.
        labels.sort();
        EXPECT_EQ(labels, QStringList({"Discard", "Recover"})) << how;
    }
}

// Warning is covered by the parameterised test above. The error look is the one whose name
// differs, since Qt calls it Critical.
TEST(QtMessageBoxes, IconsMapToTheirQtLooks)
{
    EXPECT_EQ(qtIconOf(MessageIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(qtIconOf(MessageIcon::Information), QMessageBox::Information);
    EXPECT_EQ(qtIconOf(MessageIcon::Error), QMessageBox::Critical);
    EXPECT_EQ(qtIconOf(MessageIcon::Question), QMessageBox::Question);
}

// Base request shared by the open and save tests, which change single fields to suit their case.
FileDialogRequest openRequest(const std::string &directory)
{
    FileDialogRequest request;
    request.title = "Select the RU Vize program to open";
    request.filterName = "RU Vize programs";
    request.filterPattern = "*.NCM";
    request.defaultExtension = "NCM";
    request.initialDirectory = directory;
    request.mustExist = true;
    return request;
}

void touch(const std::string &path)
{
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before touch returns.
    std::ofstream(path) << "x";
}

TEST(QtFileDialogs, ConfigureCarriesEveryFieldOfTheRequest)
{
    FileDialogRequest request = openRequest("/tmp");
    // The request separates patterns with a semicolon and Qt with a space, so this has to turn
    // into (*.ncm *.txt) in the name filter.
    request.filterPattern = "*.ncm;*.txt";
    QFileDialog open;
    configureFileDialog(open, request, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.windowTitle(), "Select the RU Vize program to open");
    EXPECT_EQ(open.nameFilters(), QStringList{"RU Vize programs (*.ncm *.txt)"});
    EXPECT_EQ(open.defaultSuffix(), "NCM");
    EXPECT_EQ(open.directory().absolutePath(), "/tmp");
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);

    request.confirmOverwrite = true;
    QFileDialog save;
    configureFileDialog(save, request, QFileDialog::AcceptSave);
    EXPECT_EQ(save.acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(save.testOption(QFileDialog::DontConfirmOverwrite));
    // Qt's option is the negative of the request's flag, so false here must set
    // DontConfirmOverwrite. The same dialog is configured twice to show that the second call
    // replaces the first setting.
    request.confirmOverwrite = false;
    configureFileDialog(save, request, QFileDialog::AcceptSave);
    EXPECT_TRUE(save.testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(QtFileDialogs, OpenReturnsThePathAndNameOfTheChosenFile)
{
    testing::TempDir dir;
    touch(dir.file("part.ncm"));
    whenModalShown<QFileDialog>([&](QFileDialog *dialog) {
        dialog->selectFile(QString::fromStdString(dir.file("part.ncm")));
        // accept is protected in QFileDialog but public in QDialog, so the call goes through the
        // base; being virtual, it still runs QFileDialog's version.
        static_cast<QDialog *>(dialog)->accept();
    });
    QtFileDialogs dialogs;
    std::optional<ChosenFile> chosen = dialogs.openFile(openRequest(dir.path().string()));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir.file("part.ncm"));
    EXPECT_EQ(chosen->name, "part.ncm");
}

TEST(QtFileDialogs, CancelChoosesNothing)
{
    testing::TempDir dir;
    whenModalShown<QFileDialog>([](QFileDialog *dialog) { dialog->reject(); });
    QtFileDialogs dialogs;
    // A rejected dialog must give an empty optional, not a ChosenFile with empty strings.
    EXPECT_FALSE(dialogs.saveFile(openRequest(dir.path().string())));
}

TEST(QtFileDialogs, SaveAppendsTheDefaultExtensionToABareName)
{
    testing::TempDir dir;
    FileDialogRequest request = openRequest(dir.path().string());
    // The name has no extension, so accepting it adds the request's NCM, and both the path and the
    // name end in Untitled.NCM.
    request.initialFile = "Untitled";
    whenModalShown<QFileDialog>(
        [](QFileDialog *dialog) { static_cast<QDialog *>(dialog)->accept(); });
    QtFileDialogs dialogs;
    std::optional<ChosenFile> chosen = dialogs.saveFile(request);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->path, dir.file("Untitled.NCM"));
    EXPECT_EQ(chosen->name, "Untitled.NCM");
}

TEST(QtFileDialogs, SaveIntoAMissingFolderWarnsAndAsksAgain)
{
    testing::TempDir dir;
    FileDialogRequest request = openRequest(dir.path().string());
    int shown = 0;
    QString warning;
    // One driver plays the operator for every window of the exchange: the dialog, the
    // warning, the dialog again.
    QTimer driver;
    // The timer keeps ticking in the event loops that the modal windows run, so one handler can
    // serve windows opened one after another inside saveFile.
    driver.setInterval(5);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            warning = box->text();
            box->accept();
            return;
        }
        // A tick may come when no modal window is up. qobject_cast passes null through, so the
        // handler then returns and waits for the next tick.
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog || !dialog->isVisible())
            return;
        // Counts the dialogs filled in: the first gets missing/part.ncm, which brings up the
        // warning, and the second gets part.ncm, which is accepted. The final count of 2 shows
        // that the operator was asked once more.
        ++shown;
        // Typed as the operator would: Qt refuses to select a file in a missing folder.
        dialog->findChild<QLineEdit *>("fileNameEdit")
            ->setText(
                QString::fromStdString(dir.file(shown == 1 ? "missing/part.ncm" : "part.ncm")));
        static_cast<QDialog *>(dialog)->accept();
    });
    driver.start();
    QtFileDialogs dialogs;
    std::optional<ChosenFile> chosen = dialogs.saveFile(request);
    driver.stop();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(warning.contains("does not exist"));
    EXPECT_EQ(chosen->path, dir.file("part.ncm"));
}

} // namespace
} // namespace ruvize
