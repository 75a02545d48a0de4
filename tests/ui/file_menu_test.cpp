/*
 * Runs the New, Open, Save and Save As commands of a file menu against a real NcProgram and real
 * files in temporary directories, while message boxes, file dialogs and the program's windows are
 * fakes. A test queues the answers first, then calls the command, then checks what was asked, what
 * is on disk and what the program and windows hold. The thread through the tests is that work is
 * not lost silently: a cancelled or failed step makes the command return false, and the program's
 * changed flag and the file on disk stay as they were. The exception is a file refused while it is
 * being read, which leaves an empty new program.
 */
#include "cad/cad_point.h"
#include "document/document_fakes.h"
#include "document/nc_program.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/without_root.h"
#include "ui/shell/file_menu.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvize {
namespace {

using testing::FakeCanvasView;
using testing::FakeEditor;
using testing::FakeRefresh;
using testing::FakeStatus;
using testing::FakeTitle;
using testing::ScriptedFileDialogs;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

const char *const kSavePrompt =
    "The current NC Program has been changed.\nDo you want to save the changes?";

// The "( P" line loads as the one entity and the two lines after "( E" as the two program lines,
// which is where the counts 1 and 2 in the tests come from.
const std::string kProgramFile =
    "(  Material 1  Length 50.000000  Width 40.000000 Height 10.000000  Origin "
    "0.000000,0.000000,10.000000  Num tools 0\n( P 1.000000 2.000000 3.000000\n"
    "( G 2.000000\n( E\nG71\nM30\n";

class FileMenuTest : public ::testing::Test {
protected:
    // program and menu keep working with the fakes passed here, so those are declared above them;
    // members are built in declaration order, whatever the order of this list.
    FileMenuTest() : program(messages, historyDir.path()), menu(program, messages, dialogs)
    {
        // The six fakes stand in for the program's windows, so a test can see from their logs and
        // counters which of them a command refreshed.
        viewed.windows() = {&title, &canvas, &editor, &status, &drawing, &wizard};
    }

    TempDir dir;
    // Kept apart from dir, because two tests count the entries of dir to show that a save left
    // nothing but the program file there.
    TempDir historyDir;
    ScriptedMessageBoxes messages;
    ScriptedFileDialogs dialogs;
    FakeTitle title;
    FakeCanvasView canvas;
    FakeEditor editor;
    FakeStatus status;
    FakeRefresh drawing;
    FakeRefresh wizard;
    NcProgram program;
    testing::ViewedDocument viewed{program};
    FileMenu menu;
};

TEST_F(FileMenuTest, NewWithoutChangesAsksNothingAndResets)
{
    program.header().stockWidth = 5;
    program.setUnits(Units::Inches);
    program.setMaterial(3);
    program.toolTable()[0] = {ToolType::End, 4, 0};
    program.setGridVisible(false);
    program.setGridSpacing(7);
    program.setPickMask(kLineKind);
    // The edits above would otherwise bring up the save question, and the test is about New on an
    // unchanged program.
    program.clearChanged();
    ASSERT_TRUE(menu.newProgram());
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(program.header().stockWidth, 80.0);
    EXPECT_EQ(program.gridSpacing(), 2.0);
    EXPECT_TRUE(program.gridVisible());
    EXPECT_EQ(program.units(), Units::Inches) << "units, material, tools and pick mask stay";
    EXPECT_EQ(program.material(), 3);
    EXPECT_EQ(program.toolTable()[0].type, ToolType::End);
    EXPECT_EQ(program.pickMask(), kLineKind);
    EXPECT_EQ(title.titles.back(), "Untitled");
    // The order matters: the view is fitted to the new stock first and then redrawn, once.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"fit", "refresh"}));
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(status.refreshes, 1);
    EXPECT_EQ(drawing.refreshes, 1);
    EXPECT_EQ(wizard.refreshes, 1);
}

TEST_F(FileMenuTest, NewCancelledLeavesEverything)
{
    // Adding an entity is enough to mark the program as changed, which is what brings up the
    // question.
    program.addEntity(std::make_unique<CadPoint>());
    messages.answerNext(MessageAnswer::Cancel);
    EXPECT_FALSE(menu.newProgram());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, kSavePrompt);
    EXPECT_EQ(messages.shown()[0].caption, "DI Vevo Zedaradir Adozivoz");
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(program.entityCount(), 1);
    EXPECT_TRUE(program.changed());
}

TEST_F(FileMenuTest, NewAnsweredNoDiscards)
{
    program.addEntity(std::make_unique<CadPoint>());
    messages.answerNext(MessageAnswer::No);
    EXPECT_TRUE(menu.newProgram());
    EXPECT_EQ(program.entityCount(), 0);
    EXPECT_FALSE(program.changed());
}

TEST_F(FileMenuTest, NewAnsweredYesWithoutPathOpensSaveAsWhoseCancelCancelsNew)
{
    program.addEntity(std::make_unique<CadPoint>());
    messages.answerNext(MessageAnswer::Yes);
    // Two answers are queued for one command: Yes leads to Save As, as the program has no path
    // yet, and the cancelled dialog then makes New fail as a whole, with the entity still there.
    dialogs.chooseNext(""); // cancel
    EXPECT_FALSE(menu.newProgram());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const FileDialogRequest &request = dialogs.requests()[0];
    EXPECT_EQ(request.title, "Select the RU Vize program name to save as.");
    EXPECT_EQ(request.initialFile, "Untitled");
    EXPECT_EQ(request.filterName, "RU Vize programs");
    EXPECT_EQ(request.filterPattern, "*.ncm");
    EXPECT_EQ(request.defaultExtension, "ncm");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_TRUE(request.mustExist);
    EXPECT_EQ(program.entityCount(), 1);
}

TEST_F(FileMenuTest, SaveWithoutPathSavesAsAndClearsChanged)
{
    program.addEntity(std::make_unique<CadPoint>(1, 2, 3));
    dialogs.chooseNext(dir.file("part.ncm"));
    ASSERT_TRUE(menu.saveProgram());
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(program.path(), dir.file("part.ncm"));
    EXPECT_EQ(program.title(), "part.ncm");
    EXPECT_EQ(title.titles.back(), "part.ncm");
    std::string text = TempDir::read(dir.file("part.ncm"));
    EXPECT_NE(text.find("( P 1.000000 2.000000 3.000000\n"), std::string::npos);
    EXPECT_TRUE(messages.shown().empty());
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside it";
}

TEST_F(FileMenuTest, SaveIntoADirectoryThatCannotTakeTheFileFails)
{
    program.addEntity(std::make_unique<CadPoint>());
    // The folder "missing" does not exist and the save does not create it. The flag stays set, so
    // the work still counts as unsaved.
    dialogs.chooseNext(dir.file("missing/part.ncm"));
    EXPECT_FALSE(menu.saveProgram());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"An error occured while saving the RU Vize program file."});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(program.changed());
}

TEST_F(FileMenuTest, SaveReplacesThePreviousFileKeepingItsPermissions)
{
    std::string path = dir.write("old.ncm", "previous contents\n");
    // 0640 differs from the modes a newly created file usually gets, so a save that put a new file
    // in place without copying the mode would show up below.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    dialogs.chooseNext(path);
    ASSERT_TRUE(menu.saveProgramAs());
    // The first 12 characters are exactly "(  Material ", the start of the header, which proves
    // that the old text is gone.
    EXPECT_EQ(TempDir::read(path).substr(0, 12), "(  Material ");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(FileMenuTest, ReadOnlyTargetIsNotReplaced)
{
    // Permission bits do not stop root from writing, so the refusal tested here could not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write anything";
    std::string path = dir.write("locked.ncm", "keep me\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    dialogs.chooseNext(path);
    EXPECT_FALSE(menu.saveProgramAs());
    EXPECT_EQ(TempDir::read(path), "keep me\n");
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"An error occured while saving the RU Vize program file."});
}

TEST_F(FileMenuTest, AReadOnlyFolderIsNamedInTheMessage)
{
    const std::filesystem::path folder = dir.path() / "locked";
    std::filesystem::create_directory(folder);
    const std::string path = dir.write("locked/part.ncm", "keep me\n");
    // As root, the save has to run with fewer rights. The parent directory is opened for passage,
    // the history directory for writing, and the file is given to the other user, so that the
    // folder's mode is the one obstacle left.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(historyDir.path().c_str(), 0777), 0);
        ASSERT_EQ(::chown(path.c_str(), testing::kNobody, testing::kNobody), 0);
    }
    // Without write permission on the folder no entry can be created, renamed or removed in it,
    // even if the file itself is writable. The mode goes back to 0755 at the end, so that the
    // contents can be deleted again.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    dialogs.chooseNext(path);
    // The save and the check of its message run together in the lambda and come back as one
    // result.
    EXPECT_TRUE(testing::withoutRootRights([&] {
        return !menu.saveProgramAs() &&
               messages.texts() == std::vector<std::string>{folderReadOnlyMessage(path)};
    }));
    EXPECT_EQ(TempDir::read(path), "keep me\n");
    EXPECT_NE(folderReadOnlyMessage(path).find("'" + folder.string() + "' is read-only"),
              std::string::npos);
    ::chmod(folder.c_str(), 0755);
}

TEST_F(FileMenuTest, SaveThroughASymbolicLinkKeepsTheLink)
{
    std::string real = dir.write("real.ncm", "old\n");
    std::string link = dir.file("link.ncm");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    dialogs.chooseNext(link);
    ASSERT_TRUE(menu.saveProgramAs());
    // Renaming a new file onto the link's own name would turn link.ncm into a regular file and
    // leave real.ncm with its old text; both checks guard against that.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TempDir::read(real).substr(0, 12), "(  Material ");
}

// A second RU Vize (or another program) saves the file this one has open: the next save here
// asks before it drops the other's work.
TEST_F(FileMenuTest, ASaveOverAFileChangedOnDiskSinceAsksFirst)
{
    const std::string path = dir.write("part.ncm", kProgramFile);
    dialogs.chooseNext(path);
    ASSERT_TRUE(menu.openProgram());
    ASSERT_TRUE(program.insertLineAt(0, "N5 G01 X1", LineNumbering::Plain));

    ScriptedMessageBoxes otherMessages;
    TempDir otherHistory;
    // A second program with its own message boxes and history plays the other user. It opens the
    // file after this one did and saves first, so the file on disk is no longer the one this
    // program read.
    NcProgram other(otherMessages, otherHistory.path());
    ASSERT_TRUE(other.openProgramFile(path, "part.ncm"));
    other.appendLine("N99 M02");
    ASSERT_TRUE(other.saveProgram().saved());
    // Taken after the other's save, as the reference for what Cancel must leave untouched.
    const std::string theirs = TempDir::read(path);

    messages.answerNext(MessageAnswer::Cancel);
    EXPECT_FALSE(menu.saveProgram());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("'" + path + "' was changed on disk"), std::string::npos);
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::OverwriteCancel);
    EXPECT_EQ(TempDir::read(path), theirs) << "Cancel keeps the other's work";
    EXPECT_TRUE(program.changed()) << "and this program's";

    // Yes stands for Overwrite in this box. The file is then replaced as a whole, not merged: N5
    // from here is in it and the other's N99 is gone.
    messages.answerNext(MessageAnswer::Yes);
    ASSERT_TRUE(menu.saveProgram());
    EXPECT_NE(TempDir::read(path).find("N5"), std::string::npos);
    EXPECT_EQ(TempDir::read(path).find("N99"), std::string::npos);

    // The file is this program's again: saving it once more asks nothing.
    messages.clear();
    ASSERT_TRUE(program.insertLineAt(0, "N6 G01 X2", LineNumbering::Plain));
    ASSERT_TRUE(menu.saveProgram());
    EXPECT_TRUE(messages.shown().empty());
}

// A recovered program names the file it came from, but its header could name any file: it is
// saved only where the operator confirms in the save dialog.
TEST_F(FileMenuTest, ARecoveredProgramIsSavedOnlyWhereTheOperatorConfirms)
{
    const std::string profile = dir.write(".profile", "PATH=/usr/bin\n");
    const std::string copy = dir.write("copy.ncm", kProgramFile);
    // The stream reads copy.ncm, but the path handed over is .profile, so the program's contents
    // and the name it claims come from different files. The stream stays with the caller, who
    // closes it after the call.
    std::FILE *file = std::fopen(copy.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(program.openRecovered(file, profile, "prog.ncm"));
    std::fclose(file);

    dialogs.chooseNext(""); // the operator sees the name and cancels
    EXPECT_FALSE(menu.saveProgram());
    ASSERT_EQ(dialogs.requests().size(), 1u);
    // The claimed path is split into folder and name and merely offered in the dialog; the file
    // under that name is not written.
    EXPECT_EQ(dialogs.requests()[0].initialDirectory, dir.path().string());
    EXPECT_EQ(dialogs.requests()[0].initialFile, ".profile");
    EXPECT_TRUE(dialogs.requests()[0].confirmOverwrite);
    EXPECT_EQ(TempDir::read(profile), "PATH=/usr/bin\n");

    // The cancelled save did not settle the matter: the next one goes through the dialog again,
    // and the path chosen there becomes the program's path.
    dialogs.chooseNext(dir.file("part.ncm"));
    ASSERT_TRUE(menu.saveProgram());
    EXPECT_EQ(program.path(), dir.file("part.ncm"));
    EXPECT_EQ(TempDir::read(profile), "PATH=/usr/bin\n");
}

TEST_F(FileMenuTest, OpenLoadsTheChosenFile)
{
    std::string path = dir.write("part.ncm", kProgramFile);
    dialogs.chooseNext(path);
    ASSERT_TRUE(menu.openProgram());
    const FileDialogRequest &request = dialogs.requests()[0];
    EXPECT_EQ(request.title, "Select the RU Vize program to open");
    // Both spellings are listed because file names are case sensitive here.
    EXPECT_EQ(request.filterPattern, "*.ncm;*.NCM");
    EXPECT_EQ(request.defaultExtension, "ncm");
    EXPECT_TRUE(request.mustExist);
    EXPECT_FALSE(request.initialDirectory.empty());
    EXPECT_EQ(program.path(), path);
    EXPECT_EQ(program.title(), "part.ncm");
    EXPECT_EQ(title.titles.back(), "part.ncm");
    EXPECT_EQ(program.material(), 1);
    EXPECT_EQ(program.entityCount(), 1);
    EXPECT_EQ(program.lineCount(), 2);
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(status.decimals, 2);
    // The view is fitted to the stock the file brought.
    ASSERT_GE(canvas.log.size(), 2u);
    // The last two entries are compared rather than the whole log, since opening may refresh the
    // view before this.
    EXPECT_EQ(canvas.log[canvas.log.size() - 2], "fit");
    EXPECT_EQ(canvas.log.back(), "refresh");
}

TEST_F(FileMenuTest, OpenStopsWhenTheSavePromptIsCancelled)
{
    program.addEntity(std::make_unique<CadPoint>());
    messages.answerNext(MessageAnswer::Cancel);
    // A valid file is queued, so the open would succeed if the command went on after Cancel.
    dialogs.chooseNext(dir.write("part.ncm", kProgramFile));
    EXPECT_FALSE(menu.openProgram());
    EXPECT_TRUE(dialogs.requests().empty()) << "no open dialog after Cancel";
    EXPECT_EQ(program.entityCount(), 1);
}

TEST_F(FileMenuTest, SaveToTheKnownPathAsksNothing)
{
    std::string path = dir.write("part.ncm", kProgramFile);
    dialogs.chooseNext(path);
    ASSERT_TRUE(menu.openProgram());
    program.addEntity(std::make_unique<CadPoint>(9, 9, 9));
    // Drops the title set by the open, so that the single title found below comes from the save.
    title.titles.clear();
    ASSERT_TRUE(menu.saveProgram());
    EXPECT_EQ(dialogs.requests().size(), 1u) << "only the open dialog";
    EXPECT_EQ(title.titles, std::vector<std::string>{"part.ncm"});
    EXPECT_FALSE(program.changed());
    // The new point stands directly before the "( G" line, so it was written at the end of the
    // entities.
    EXPECT_NE(TempDir::read(path).find("( P 9.000000 9.000000 9.000000\n( G"), std::string::npos);
}

TEST_F(FileMenuTest, OpenCancelledLeavesTheNewProgram)
{
    EXPECT_FALSE(menu.openProgram());
    EXPECT_EQ(program.title(), "Untitled");
}

// Only a chosen file that can be opened replaces the program: neither Cancel in the dialog
// (after No to the save question) nor a file that cannot be opened loses it.
TEST_F(FileMenuTest, OpenKeepsTheProgramUntilAFileIsOpened)
{
    std::string saved = dir.write("part.ncm", kProgramFile);
    dialogs.chooseNext(saved);
    ASSERT_TRUE(menu.openProgram());
    program.appendLine("G01 X5");
    program.markChanged();
    // The first choice is a cancelled dialog, the second a path with no file. The second round
    // needs the save question again, so No must not clear the changed flag while nothing has been
    // opened.
    for (const std::string &choice : {std::string(), dir.file("gone.ncm")}) {
        messages.answerNext(MessageAnswer::No);
        dialogs.chooseNext(choice);
        EXPECT_FALSE(menu.openProgram()) << choice;
        // Two lines from the file and the appended one, which has index 2.
        EXPECT_EQ(program.lineCount(), 3) << choice;
        EXPECT_EQ(program.line(2), "G01 X5");
        EXPECT_EQ(program.entityCount(), 1);
        EXPECT_EQ(program.title(), "part.ncm");
        EXPECT_EQ(program.path(), saved);
        EXPECT_TRUE(program.changed());
    }
}

TEST_F(FileMenuTest, NewAndOpenShowTheProgramFromItsFirstLine)
{
    editor.line = 40;
    ASSERT_TRUE(menu.newProgram());
    EXPECT_EQ(editor.line, 0);
    // Set again because New has just put it to 0; otherwise the check after Open would pass
    // without Open doing anything.
    editor.line = 40;
    dialogs.chooseNext(dir.write("part.ncm", kProgramFile));
    ASSERT_TRUE(menu.openProgram());
    EXPECT_EQ(editor.line, 0);
}

TEST_F(FileMenuTest, OpenOfAMissingFileSaysSo)
{
    std::string path = dir.file("gone.ncm");
    // The scripted dialog hands back this path although there is no such file, so the failure
    // comes from the open itself and not from the dialog.
    dialogs.chooseNext(path);
    EXPECT_FALSE(menu.openProgram());
    EXPECT_EQ(messages.texts(),
              std::vector<std::string>{"The RU Vize program '" + path + "' could not be opened."});
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
}

TEST_F(FileMenuTest, RefusedFileResetsWithoutOfferingToSaveTheFragment)
{
    // A header and a point come first, then a "( Q" line where the good file goes on with "( G"
    // and "( E". The refusal thus comes when part of the file has already been read.
    std::string path = dir.write("bad.ncm", "(  Material 0  Length 1 Width 2 Height 3 Origin 4,5,6 "
                                            "Num tools 0\n( P 1 2 3\n( Q\n");
    dialogs.chooseNext(path);
    EXPECT_FALSE(menu.openProgram());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Error in the CAD data."});
    EXPECT_EQ(program.entityCount(), 0);
    // 80 is the length of a new program, not the 1 from the file's header, so the header is reset
    // along with the entities. With the changed flag clear, the next New or Open asks no save
    // question.
    EXPECT_EQ(program.header().stockLength, 80.0);
    EXPECT_EQ(program.title(), "Untitled");
    EXPECT_FALSE(program.changed());
}

TEST_F(FileMenuTest, FailedWriteKeepsThePreviousFileAndTheChangedFlag)
{
    std::string path = dir.write("part.ncm", kProgramFile);
    dialogs.chooseNext(path);
    ASSERT_TRUE(menu.openProgram());
    program.addEntity(std::make_unique<CadPoint>());

    // A file size limit makes the disk "full" after a few bytes.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    // Lowers the soft limit alone; the hard limit stays, so the old value can be restored without
    // special rights.
    tiny.rlim_cur = 16;
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error that the save can report.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked later, because the limit applies to the whole process and
    // would also hit a file the test runner writes its output to.
    bool savedOk = menu.saveProgram();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(savedOk);
    // Two messages in this order: first the failed write, then the one that names the file.
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Disk Full/Disk IO Error - Program not saved correctly",
                                        "The RU Vize program '" + path +
                                            "' could not be correctly saved."}));
    EXPECT_EQ(messages.shown()[1].icon, MessageIcon::Error);
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(TempDir::read(path), kProgramFile) << "the previous file is intact";
    // One entry means that the partly written file was removed again and part.ncm alone is left.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
} // namespace ruvize
