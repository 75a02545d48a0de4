/*
 * Checks the recovery copies written for unsaved programs and how a later run finds and offers
 * them. Time comes from a virtual clock that the tests advance before each tick, and a worker does
 * the writing, so finishWriting is needed before looking at the disk. For a crashed run the tests
 * fork a child that edits a program, kill it, and search the state directory it shares with the
 * parent. Other cases alter owners, permissions and links to see which directories and copies are
 * refused; those that change an owner need root.
 */
#include "document/nc_program.h"
#include "document/recovery_copy.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/without_root.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize {
namespace {

namespace fs = std::filesystem;
using testing::FakeEditor;
using testing::kNobody;
using testing::ScriptedMessageBoxes;
using testing::TempDir;
using testing::VirtualClock;

// One second in the clock's unit, a millionth of a second.
constexpr std::int64_t kSecond = 1000000;

// A directory that cannot be opened gives an empty list, so an empty result also covers a
// directory that was not created. The order of entries is unspecified, which is why the tests
// compare names only when one file is expected.
std::vector<fs::path> filesIn(const fs::path &directory)
{
    std::vector<fs::path> files;
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(directory, ignored))
        files.push_back(entry.path());
    return files;
}

std::vector<std::string> linesOf(const NcProgram &program)
{
    std::vector<std::string> lines;
    for (int i = 0; i < program.lineCount(); ++i)
        lines.push_back(program.line(i));
    return lines;
}

// The saved files and the recovery copies have separate directories, so a count of the files in
// state is a count of what the recovery code left there.
class RecoveryCopyTest : public ::testing::Test {
protected:
    // By the time this body runs, viewed has been built by its own initialiser, so the editor can
    // be attached to it.
    RecoveryCopyTest() : program(messages, history.path()) { viewed.windows().editor = &editor; }

    // Inserts below the fixture editor's caret, as typing would. A failing ASSERT leaves only this
    // helper, not the test that called it.
    void type(const char *text)
    {
        ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, text, LineNumbering::Plain));
    }

    // One tick a second for the given number of seconds; the worker has finished each copy
    // before the next second.
    void wait(RecoveryCopy &copy, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(kSecond);
            copy.tick();
            copy.finishWriting();
        }
    }

    TempDir history;
    TempDir state;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    VirtualClock clock;
    NcProgram program;
    // Declared last so that it is destroyed first, while the program and editor it refers to still
    // exist.
    testing::ViewedDocument viewed{program};
};

TEST_F(RecoveryCopyTest, WrittenOnlyAfterAQuietPauseAndRemovedBySaving)
{
    // Nothing in the test creates this subdirectory, so its existence and permissions below are
    // the recovery code's own doing.
    RecoveryCopy copy(program, clock, state.path() / "ruvize");
    wait(copy, 5);
    EXPECT_FALSE(fs::exists(copy.path())) << "an unchanged program needs no copy";

    // Each edit is followed by one second, too short a pause to start a copy. The last edit gets
    // that second plus the three after the loop, so four quiet seconds must be enough.
    for (int second = 0; second < 6; ++second) { // a burst of typing, an edit every second
        type("G01 X1");
        wait(copy, 1);
    }
    EXPECT_FALSE(fs::exists(copy.path())) << "no copy is written while the operator types";
    wait(copy, 3);
    ASSERT_TRUE(fs::exists(copy.path()));
    // Owner-only access, mode 0700: other users can neither list the directory nor reach the
    // copies inside it.
    EXPECT_EQ((fs::status(copy.path().parent_path()).permissions() & fs::perms::all),
              fs::perms::owner_all);

    // Gives the program a file to be saved to. The save clears the unsaved state, and the next
    // tick is what removes the copy.
    program.setFile(history.file("saved.ncm"), "saved.ncm");
    ASSERT_TRUE(program.saveProgram().saved());
    wait(copy, 1);
    EXPECT_FALSE(fs::exists(copy.path())) << "a saved program leaves no copy";
    EXPECT_TRUE(filesIn(state.path() / "ruvize").empty()) << "nor a temporary file";
}

// The worker may still be writing when the run ends: its copy must not land after the removal
// and stay behind, nor its temporary file.
TEST_F(RecoveryCopyTest, ACopyOnItsWayWhenTheRunEndsIsNotLeftBehind)
{
    {
        RecoveryCopy copy(program, clock, state.path());
        // A long text takes the worker longer to write, which makes it likelier that remove meets
        // a write in progress.
        for (int i = 0; i < 20000; ++i)
            type("G01 X1");
        for (int i = 0; i < 4; ++i) {
            clock.advance(kSecond);
            copy.tick(); // the last one hands the text to the worker and does not wait for it
        }
        // Confirms that the text has been handed over in full. Otherwise remove would come while
        // the text was still being gathered, which is a different situation.
        ASSERT_FALSE(copy.takingText());
        // The program is still unsaved, so the copy can only disappear because of the call to
        // remove, not because a save made it needless.
        ASSERT_TRUE(program.changed());
        copy.remove();
    } // ended: by now the worker has finished, whatever it was doing
    EXPECT_TRUE(filesIn(state.path()).empty());
}

// Both copies belong to this one process, so the process id in the file name cannot tell them
// apart; the rest of the name has to.
TEST_F(RecoveryCopyTest, TwoProgramsOfOneUserKeepTwoCopies)
{
    ScriptedMessageBoxes otherMessages;
    TempDir otherHistory;
    NcProgram other(otherMessages, otherHistory.path());
    FakeEditor otherEditor;
    testing::ViewedDocument otherViewed(other);
    otherViewed.windows().editor = &otherEditor;
    RecoveryCopy first(program, clock, state.path());
    RecoveryCopy second(other, clock, state.path());
    EXPECT_NE(first.path(), second.path());

    type("N10 G01 X1");
    ASSERT_TRUE(
        other.insertLineAt(otherEditor.caretLine() + 1, "N10 G01 X2", LineNumbering::Plain));
    // The clock is shared, so these four seconds pass for the second copy as well, although it is
    // ticked only in its own wait.
    wait(first, 4);
    wait(second, 4);
    EXPECT_EQ(filesIn(state.path()).size(), 2u);
    // Removing one copy must leave the other program's file in place.
    first.remove();
    EXPECT_EQ(filesIn(state.path()), std::vector<fs::path>{second.path()});
}

TEST_F(RecoveryCopyTest, ACopyOfALiveRunIsNotOffered)
{
    RecoveryCopy copy(program, clock, state.path());
    type("N10 G01 X1");
    // Writes at once, without waiting for a quiet pause. The copy object still exists at the
    // search below, so its run counts as live and the file is left out.
    ASSERT_TRUE(copy.writeNow());
    EXPECT_TRUE(findLeftRecoveryCopies(state.path()).empty());
}

// The real case: a run that edited its program is killed with SIGKILL; the next run finds the
// copy, names the program, and Recover brings back every edit as unsaved work under the old
// name.
class LeftCopyTest : public RecoveryCopyTest {
protected:
    // A child process opens a program, edits it, waits until its copy is written and is then
    // killed, leaving the copy behind. Unless reaped, the child stays a zombie: its process id
    // still answers as alive until the test reaps it.
    void killAnEditedRun(const std::vector<std::string> &edits, bool reaped = true)
    {
        // The child gets its own copy of the fixture and shares only the disk with the parent. The
        // parent polls for the finished file up to 1000 times at 10 milliseconds, about ten
        // seconds, before it sends the kill.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never returns into the test runner, whatever happens in it.
            try {
                // Ends in an endless wait, so the exit after the catch is reached only when
                // something was thrown. Leaving by _exit skips the destructors of the duplicated
                // fixture and the rest of the test run.
                editAndWait(edits);
            } catch (...) {
            }
            ::_exit(1);
        }
        // The copy itself, not the temporary file it is written to first.
        for (int waited = 0; !copyWritten() && waited < 1000; ++waited)
            ::usleep(10000);
        ::kill(child, SIGKILL);
        if (!reaped) {
            // WNOWAIT waits for the death but leaves the child unreaped. Without this wait the
            // check below could succeed simply because the kill had not taken effect yet. Signal 0
            // delivers nothing and just asks whether the process id exists.
            siginfo_t ended{};
            ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT), 0);
            ASSERT_EQ(::kill(child, 0), 0) << "a zombie answers as a live process";
            unreapedChild = child;
            return;
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child that gave up by itself, for instance because the file did not open, ends with
        // _exit(1) instead of a signal and is noticed here.
        ASSERT_TRUE(WIFSIGNALED(status));
    }

    void TearDown() override
    {
        // Zero means that no child is waiting to be reaped. The test matters, since waitpid with 0
        // would wait for any child of the process group.
        if (unreapedChild > 0)
            ::waitpid(unreapedChild, nullptr, 0);
    }

    // The child's work: opens the program, edits it, lets its copy be written, then waits to
    // be killed.
    void editAndWait(const std::vector<std::string> &edits)
    {
        ScriptedMessageBoxes childMessages;
        // Inside the test's directories: a killed child removes nothing.
        const fs::path childHistory = history.path() / "child";
        fs::create_directories(childHistory);
        NcProgram edited(childMessages, childHistory);
        FakeEditor childEditor;
        testing::ViewedDocument viewedChild(edited);
        viewedChild.windows().editor = &childEditor;
        if (!edited.openProgramFile(original, "part.ncm"))
            ::_exit(1);
        childEditor.line = edited.lineCount() - 1; // the edits go below the last line
        VirtualClock childClock;
        // Uses the parent's state directory, which is how the parent gets to see the copy.
        RecoveryCopy copy(edited, childClock, state.path());
        for (const std::string &text : edits) {
            if (!edited.insertLineAt(childEditor.caretLine() + 1, text, LineNumbering::Plain))
                ::_exit(1);
            childClock.advance(kSecond);
            copy.tick();
        }
        // These quiet seconds after the last edit let the copy start. The worker is not waited for
        // here, so the parent has to poll for the result.
        for (int i = 0; i < 4; ++i) {
            childClock.advance(kSecond);
            copy.tick();
        }
        // Keeps the copy object, and with it the hold on its file, alive until the kill. The loop
        // is needed because pause returns after a handled signal.
        for (;;)
            ::pause();
    }

    bool copyWritten() const
    {
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test. It tells a finished copy from the temporary file, whose name must
        // therefore not begin the same way.
        for (const fs::path &file : filesIn(state.path()))
            if (file.filename().string().rfind("recovery-", 0) == 0)
                return true;
        return false;
    }

    // Leaves a one-line program on disk for the child to open, then resets the parent's program.
    // The parent thus begins as a new run would, with no file, no lines and nothing unsaved.
    void SetUp() override
    {
        type("N10 G71");
        program.setFile(original, "part.ncm");
        ASSERT_TRUE(program.saveProgram().saved());
        program.reset();
    }

    // The base class is built first, so history is ready when this is initialised.
    std::string original = history.file("part.ncm");
    pid_t unreapedChild = 0;
};

TEST_F(LeftCopyTest, RecoverOpensEveryEditAsAnUnsavedProgramUnderItsOldName)
{
    killAnEditedRun({"N20 G01 X5", "N30 M02"});
    const std::vector<LeftRecoveryCopy> left = findLeftRecoveryCopies(state.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "part.ncm");

    RecoveryCopy own(program, clock, state.path());
    // The answer is queued before the offer, because the box is answered as soon as it is shown.
    // Yes stands for Recover and No for Discard.
    messages.answerNext(MessageAnswer::Yes);
    ASSERT_TRUE(offerLeftRecoveryCopies(program, own, state.path()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("'part.ncm'"), std::string::npos);
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::RecoverDiscard);
    // The saved line comes first and the child's edits follow in the order they were made, so
    // neither the file's content nor an edit is lost.
    EXPECT_EQ(linesOf(program),
              (std::vector<std::string>{"N10     G71", "N20     G01     X5", "N30     M02"}));
    EXPECT_NE(messages.shown()[0].text.find("'" + original + "'"), std::string::npos)
        << "the box names the file the program would be saved as";
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(program.path(), "") << "saved only once the operator confirms the file";
    EXPECT_EQ(program.proposedPath(), original);
    EXPECT_EQ(program.title(), "part.ncm");
    // No tick or writeNow is called here, yet this run's copy exists: the offer itself stores the
    // recovered text again before the old file is gone. A second crash right after recovering
    // would not lose the work.
    EXPECT_EQ(filesIn(state.path()), std::vector<fs::path>{own.path()})
        << "the dead run's copy gives way to this run's";
}

TEST_F(LeftCopyTest, DiscardDeletesTheCopyAndAClosedBoxKeepsIt)
{
    killAnEditedRun({"N20 G01 X5"});
    RecoveryCopy own(program, clock, state.path());
    // Cancel is what a box closed without a choice returns. It must count as no decision, so the
    // copy remains for a later offer.
    messages.answerNext(MessageAnswer::Cancel);
    EXPECT_FALSE(offerLeftRecoveryCopies(program, own, state.path()));
    EXPECT_EQ(findLeftRecoveryCopies(state.path()).size(), 1u);
    EXPECT_FALSE(program.changed());

    messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(offerLeftRecoveryCopies(program, own, state.path()));
    // Discarding removes the old copy and must not start one for this run either, as its program
    // has no changes.
    EXPECT_TRUE(filesIn(state.path()).empty());
}

TEST_F(LeftCopyTest, AKilledRunIsToldByItsLockNotByItsProcessId)
{
    killAnEditedRun({"N20 G01 X5"}, false);
    ASSERT_EQ(findLeftRecoveryCopies(state.path()).size(), 1u)
        << "the killed run's copy is offered before the run is reaped";

    // After a reboot the ids are handed out again: a copy naming a live process (here init and
    // this test) that no run holds is a left copy too.
    for (const std::string &name : std::vector<std::string>{
             "recovery-1-abcdefgh.ncm", "recovery-" + std::to_string(::getpid()) + "-abcdefgh.ncm"})
        fs::copy_file(findLeftRecoveryCopies(state.path())[0].file, state.path() / name);
    // The killed run's own copy plus the two made here. The second of them carries this test's
    // process id, which is alive but holds no lock on that file.
    EXPECT_EQ(findLeftRecoveryCopies(state.path()).size(), 3u);
}

// A copy made by hand, naming a file of the user's the program was never opened from.
std::string handMadeCopy(const std::string &path)
{
    // Four lines come before an ordinary program file: a marker, the path, the title and the time
    // of the change. The title prog.ncm differs from the file names the tests pass in the path, so
    // it shows which of the two a message uses.
    return "( RU Vize recovery copy\n( path " + path +
           "\n( title prog.ncm\n( changed 1700000000\n"
           "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
           "0.000000,0.000000,20.000000  Num tools 0\n( G 2.000000\n( E\nN10 G71\n";
}

TEST_F(RecoveryCopyTest, ACopyNamesTheFileItWouldBeSavedAsAndOnlyProposesIt)
{
    // An existing file with known content, so that any write to it during recovery would be
    // noticed.
    const std::string profile = history.write(".profile", "PATH=/usr/bin\n");
    state.write("recovery-1-handmade.ncm", handMadeCopy(profile));
    RecoveryCopy own(program, clock, state.path());
    messages.answerNext(MessageAnswer::Yes);
    ASSERT_TRUE(offerLeftRecoveryCopies(program, own, state.path()));
    // Uses at, so a missing box ends the test with an exception instead of reading past the end of
    // the list.
    const std::string &offer = messages.shown().at(0).text;
    EXPECT_NE(offer.find("'.profile'"), std::string::npos) << "named by its file, not its header";
    EXPECT_EQ(offer.find("prog.ncm"), std::string::npos) << offer;
    EXPECT_NE(offer.find("'" + profile + "'"), std::string::npos) << offer;
    EXPECT_EQ(program.path(), "");
    EXPECT_EQ(program.proposedPath(), profile);
    // Recovery only proposes the path; the file there keeps its content until the operator saves.
    EXPECT_EQ(TempDir::read(profile), "PATH=/usr/bin\n");
    // Its own copy proposes the same file after a second crash.
    EXPECT_NE(TempDir::read(own.path().string()).find("( path " + profile + "\n"),
              std::string::npos);
}

// Ways another user could slip a copy into the offers, each applied to a directory holding
// one good left copy.
struct SpoiledCopyCase {
    const char *name;
    bool needsRoot; // giving a file to another user
    // Runs after the copy has been seen among the offers. It returns void, which the ASSERT macros
    // inside the lambdas need.
    std::function<void(const fs::path &directory, const fs::path &copy)> spoil;
};

class SpoiledCopies : public ::testing::TestWithParam<SpoiledCopyCase> {};

TEST_P(SpoiledCopies, AreNotOffered)
{
    const SpoiledCopyCase &c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const fs::path directory = dir.path() / "ruvize";
    // The mode of a new directory depends on the umask, so 0700 is set explicitly afterwards. With
    // a umask of 002 the group could write, and the good copy would already be refused.
    fs::create_directory(directory);
    ::chmod(directory.c_str(), 0700);
    // The name of a process that has ended: only the spoiling keeps the copy from the offers.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string name = "recovery-" + std::to_string(ended) + "-abcdefgh.ncm";
    const fs::path copy = directory / name;
    dir.write("ruvize/" + name, handMadeCopy(dir.file("part.ncm")));
    // The starting point has to be a copy that is offered, so that the empty list at the end can
    // be put down to the spoiling alone.
    ASSERT_EQ(findLeftRecoveryCopies(directory).size(), 1u);
    c.spoil(directory, copy);
    EXPECT_TRUE(findLeftRecoveryCopies(directory).empty());
}

// Each case changes one thing and leaves the copy's content intact. Owner and write permission of
// the directory count as much as the owner of the file, since whoever may write to a directory can
// replace the files in it.
INSTANTIATE_TEST_SUITE_P(
    AnotherUser, SpoiledCopies,
    ::testing::Values(SpoiledCopyCase{"CopyOfAnotherUser", true,
                                      [](const fs::path &, const fs::path &copy) {
                                          ASSERT_EQ(::chown(copy.c_str(), kNobody, kNobody), 0);
                                      }},
                      SpoiledCopyCase{"DirectoryOfAnotherUser", true,
                                      [](const fs::path &directory, const fs::path &) {
                                          ASSERT_EQ(::chown(directory.c_str(), kNobody, kNobody),
                                                    0);
                                      }},
                      SpoiledCopyCase{"DirectoryWritableByOthers", false,
                                      [](const fs::path &directory, const fs::path &) {
                                          ASSERT_EQ(::chmod(directory.c_str(), 0777), 0);
                                      }},
                      SpoiledCopyCase{"DirectoryWritableByTheGroup", false,
                                      [](const fs::path &directory, const fs::path &) {
                                          // Mode 0770 gives write permission to the group but not
                                          // to others, so a check of the others bit alone would
                                          // miss it.
                                          ASSERT_EQ(::chmod(directory.c_str(), 0770), 0);
                                      }},
                      SpoiledCopyCase{"LinkAtTheCopysName", false,
                                      [](const fs::path &directory, const fs::path &copy) {
                                          // Lies outside the searched directory but inside the
                                          // test's own, so the rename stays on one file system.
                                          // The link leads to the same good file, so the refusal
                                          // can rest only on the name being a link.
                                          const fs::path elsewhere =
                                              directory.parent_path() / "elsewhere.ncm";
                                          fs::rename(copy, elsewhere);
                                          fs::create_symlink(elsewhere, copy);
                                      }}),
    [](const ::testing::TestParamInfo<SpoiledCopyCase> &testInfo) { return testInfo.param.name; });

// The recovery directory as it may be found: what prepareRecoveryDirectory says of it (empty:
// fit for copies).
struct DirectoryCase {
    const char *name;
    bool needsRoot;
    std::function<fs::path(const TempDir &)> make; // returns the recovery directory
    // The words expected right after the quoted directory in the message.
    const char *problem;
};

class RecoveryDirectoryRules : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(RecoveryDirectoryRules, RefuseWhatIsNotTheUsersPrivateDirectory)
{
    const DirectoryCase &c = GetParam();
    if (c.needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "only root may give a directory to another user";
    TempDir dir;
    const fs::path directory = c.make(dir);
    const std::string message = prepareRecoveryDirectory(directory);
    // Directories that are fit for copies end the test here; the checks below apply to refused
    // ones.
    if (*c.problem == '\0') {
        EXPECT_EQ(message, "");
        return;
    }
    EXPECT_NE(message.find("'" + directory.string() + "' " + c.problem), std::string::npos)
        << message;
    EXPECT_NE(message.find("no recovery copies"), std::string::npos) << message;

    // Nothing is written there, whatever the program holds.
    ScriptedMessageBoxes messages;
    NcProgram program(messages, dir.path());
    // Gives the program unsaved work, so the refusal below cannot be explained by there being
    // nothing to write.
    ASSERT_TRUE(program.insertLineAt(0, "N10 G01 X1", LineNumbering::Plain));
    VirtualClock clock;
    RecoveryCopy copy(program, clock, directory);
    EXPECT_FALSE(copy.writeNow());
    // Looks at the name itself without following it, so even a link that leads nowhere would count
    // as something left behind.
    EXPECT_FALSE(fs::exists(fs::symlink_status(copy.path())));
}

// Changing the owner takes root. The one case that calls this is marked needsRoot and is skipped
// for other users.
fs::path foreignOpenDirectory(const TempDir &dir)
{
    const fs::path foreign = dir.path() / "foreign";
    fs::create_directory(foreign);
    ::chown(foreign.c_str(), kNobody, kNobody);
    ::chmod(foreign.c_str(), 0777);
    return foreign;
}

INSTANTIATE_TEST_SUITE_P(
    Found, RecoveryDirectoryRules,
    ::testing::Values(DirectoryCase{"MissingIsMadePrivate", false,
                                    [](const TempDir &dir) {
                                        // The parent folder state is missing too, so the
                                        // preparation has to create the whole path.
                                        const fs::path made = dir.path() / "state" / "ruvize";
                                        // The test prepares the same directory once more
                                        // afterwards, so a directory made by the first call must
                                        // be accepted by the second.
                                        EXPECT_EQ(prepareRecoveryDirectory(made), "");
                                        EXPECT_EQ(fs::status(made).permissions() & fs::perms::all,
                                                  fs::perms::owner_all);
                                        return made;
                                    },
                                    ""},
                      DirectoryCase{"OwnReadableByOthers", false,
                                    [](const TempDir &dir) {
                                        // Mode 0755 lets others read the directory but not change
                                        // it, which is accepted; the copies have their own
                                        // owner-only permissions.
                                        fs::create_directory(dir.path() / "ruvize");
                                        ::chmod((dir.path() / "ruvize").c_str(), 0755);
                                        return dir.path() / "ruvize";
                                    },
                                    ""},
                      DirectoryCase{"OwnWritableByOthers", false,
                                    [](const TempDir &dir) {
                                        fs::create_directory(dir.path() / "ruvize");
                                        ::chmod((dir.path() / "ruvize").c_str(), 0777);
                                        return dir.path() / "ruvize";
                                    },
                                    "may be written by other users"},
                      DirectoryCase{"LinkToAnotherUsersOpenDirectory", true,
                                    [](const TempDir &dir) {
                                        // The link belongs to the user running the test and its
                                        // target to another one. The expected message is about the
                                        // owner, so the check must judge the directory the link
                                        // leads to.
                                        fs::create_directory_symlink(foreignOpenDirectory(dir),
                                                                     dir.path() / "ruvize");
                                        return dir.path() / "ruvize";
                                    },
                                    "belongs to another user"},
                      DirectoryCase{"AFile", false,
                                    [](const TempDir &dir) {
                                        return fs::path(dir.write("ruvize", "not a folder"));
                                    },
                                    "is not a folder"}),
    [](const ::testing::TestParamInfo<DirectoryCase> &testInfo) { return testInfo.param.name; });

TEST_F(RecoveryCopyTest, CopiesAreTheOwnersOnlyAndALinkAtTheirNameIsReplaced)
{
    ::umask(022);
    // Under a umask of 022 a file asked for with the usual 0666 would become 0644, readable by
    // all. The 0600 expected below must come from the mode the recovery code sets.
    RecoveryCopy copy(program, clock, state.path());
    type("N10 G01 X1");
    ASSERT_TRUE(copy.writeNow());
    EXPECT_EQ(fs::status(copy.path()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    // Another user swaps the copy for a link to a file of this user's.
    const std::string victim = history.write("victim.txt", "keep me\n");
    fs::remove(copy.path());
    fs::create_symlink(victim, copy.path());
    // A further edit gives the second copy something the first did not have, which the last check
    // looks for.
    type("N20 G01 X2");
    // The write must replace the name instead of opening it: going through the link would
    // overwrite victim.txt. Renaming a finished temporary file onto a link replaces the link and
    // leaves its target alone.
    ASSERT_TRUE(copy.writeNow());
    EXPECT_EQ(TempDir::read(victim), "keep me\n");
    EXPECT_FALSE(fs::is_symlink(copy.path()));
    EXPECT_NE(TempDir::read(copy.path().string()).find("N20"), std::string::npos);
}

TEST(RecoveryDirectory, StateHomeFirstThenHome)
{
    const char *savedState = std::getenv("XDG_STATE_HOME");
    // Copied at once, since setenv may invalidate the pointer getenv returned. Later savedState is
    // used only to tell whether the variable had been set.
    const std::string keptState = savedState ? savedState : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(recoveryDirectory(), fs::path("/srv/state/ruvize"));
    ::unsetenv("XDG_STATE_HOME");
    const char *home = std::getenv("HOME");
    // A missing or relative HOME gives no fixed place to expect, so the check is made only for an
    // absolute one.
    if (home && *home == '/') {
        EXPECT_EQ(recoveryDirectory(), fs::path(home) / ".local/state/ruvize");
    }
    // Restores the value for the tests that follow. If the variable was not set at the start, it
    // is already unset again by now.
    if (savedState)
        ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
}

} // namespace
} // namespace ruvize
