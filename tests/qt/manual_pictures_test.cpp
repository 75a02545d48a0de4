/*
 * Compares the toolbar pictures that the manual holds in the Qt resources with those taken from a
 * started shell, and checks that the wizard chapter refers to each by its caption and file.
 */
#include "app/program_shell.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "toolbar_pictures.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace ruvize {
namespace {

QString chapter(const QString &name)
{
    QFile file(":/manual/" + name);
    // A chapter that cannot be opened reads as empty, so the lookups below fail with the missing
    // reference named.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The manual shows each toolbar button as the program draws it, with its caption; should a
// button's picture change, build/tests/manual_pictures docs/manual/toolbar draws them anew.
TEST(ManualPictures, TheWizardChapterShowsEveryToolbarButtonAsDrawn)
{
    QApplication::setQuitOnLastWindowClosed(false);
    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    testing::ScriptedFileDialogs dialogs;
    ProgramShell shell(&messages, &dialogs, dir.path(), dir.path().string());
    shell.start();
    QApplication::processEvents();
    const std::vector<testing::ButtonPicture> pictures = testing::toolbarPictures(shell);
    // Guards the loop below, which would pass without checking anything if the list came back
    // empty.
    ASSERT_EQ(pictures.size(), 23u);
    const QString wizards = chapter("10-wizards.md");
    for (const testing::ButtonPicture &picture : pictures) {
        const QImage shown(":/manual/toolbar/" + picture.file);
        ASSERT_FALSE(shown.isNull()) << picture.file.toStdString();
        // Images of different formats do not compare equal, so both sides are brought to one
        // format first.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  picture.image.convertToFormat(QImage::Format_RGB32))
            << picture.file.toStdString();
        const QString reference = "![" + picture.caption + "](toolbar/" + picture.file + ")";
        EXPECT_TRUE(wizards.contains(reference)) << reference.toStdString();
    }
}

} // namespace
} // namespace ruvize
