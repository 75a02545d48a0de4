#include "document/nc_program.h"
#include "modal_driver.h"
#include "qt/qt_file_dialogs.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/shell/file_menu.h"

#include <QFileDialog>
#include <gtest/gtest.h>

#include <filesystem>

namespace ruvize {
namespace {

// The File menu through Qt's own file dialogs, where a bare name gets its extension.
class FileMenuDialogsTest : public ::testing::Test {
protected:
    FileMenuDialogsTest() : program(messages, history.path()), menu(program, messages, dialogs) {}
    // The operator types a name into the next file dialog and accepts it.
    void typeIntoTheNextDialog(const std::string &name)
    {
        testing::whenModalShown<QFileDialog>([this, name](QFileDialog *dialog) {
            filters = dialog->nameFilters();
            dialog->selectFile(QString::fromStdString(dir.file(name)));
            static_cast<QDialog *>(dialog)->accept();
            // A name the dialog does not take leaves it open: the operator gives up.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    testing::TempDir dir;
    testing::TempDir history;
    testing::ScriptedMessageBoxes messages;
    QtFileDialogs dialogs;
    NcProgram program;
    FileMenu menu;
    QStringList filters;
};

// The program's files are *.ncm wherever else they are named (the file type, the manual, the
// verbs); files of either case are opened.
TEST_F(FileMenuDialogsTest, ABareNameIsSavedAndOpenedWithTheLowerCaseExtension)
{
    ASSERT_TRUE(program.insertLineAt(0, "M30", LineNumbering::Plain));
    typeIntoTheNextDialog("part");
    ASSERT_TRUE(menu.saveProgramAs());
    EXPECT_TRUE(std::filesystem::exists(dir.file("part.ncm")));
    EXPECT_EQ(program.title(), "part.ncm");
    EXPECT_EQ(filters, QStringList{"RU Vize programs (*.ncm)"});

    typeIntoTheNextDialog("part");
    ASSERT_TRUE(menu.openProgram());
    EXPECT_EQ(program.path(), dir.file("part.ncm"));
    EXPECT_EQ(filters, QStringList{"RU Vize programs (*.ncm *.NCM)"});

    std::filesystem::rename(dir.file("part.ncm"), dir.file("OLD.NCM"));
    typeIntoTheNextDialog("OLD.NCM");
    ASSERT_TRUE(menu.openProgram());
    EXPECT_EQ(program.title(), "OLD.NCM");
    EXPECT_EQ(program.lineCount(), 1);
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace ruvize
