#include "document/nc_program.h"
#include "document/recovery_copy.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize {
namespace {

namespace fs = std::filesystem;
using testing::FakeEditor;
using testing::ScriptedMessageBoxes;
using testing::TempDir;
using testing::VirtualClock;

constexpr std::int64_t kSecond = 1000000;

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

class RecoveryCopyTest : public ::testing::Test {
protected:
    RecoveryCopyTest() : program(messages, history.path()) { program.windows().editor = &editor; }

    void type(const char *text) { ASSERT_TRUE(program.insertLine(text, LineNumbering::Plain)); }

    // One tick a second for the given number of seconds.
    void wait(RecoveryCopy &copy, int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            clock.advance(kSecond);
            copy.tick();
        }
    }

    TempDir history;
    TempDir state;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    VirtualClock clock;
    NcProgram program;
};

TEST_F(RecoveryCopyTest, WrittenOnlyAfterAQuietPauseAndRemovedBySaving)
{
    RecoveryCopy copy(program, clock, state.path() / "ruvize");
    wait(copy, 5);
    EXPECT_FALSE(fs::exists(copy.path())) << "an unchanged program needs no copy";

    for (int second = 0; second < 6; ++second) { // a burst of typing, an edit every second
        type("G01 X1");
        wait(copy, 1);
    }
    EXPECT_FALSE(fs::exists(copy.path())) << "no copy is written while the operator types";
    wait(copy, 3);
    ASSERT_TRUE(fs::exists(copy.path()));
    EXPECT_EQ((fs::status(copy.path().parent_path()).permissions() & fs::perms::all),
              fs::perms::owner_all);

    program.setFile(history.file("saved.ncm"), "saved.ncm");
    ASSERT_TRUE(program.saveProgram());
    wait(copy, 1);
    EXPECT_FALSE(fs::exists(copy.path())) << "a saved program leaves no copy";
    EXPECT_TRUE(filesIn(state.path() / "ruvize").empty()) << "nor a temporary file";
}

TEST_F(RecoveryCopyTest, TwoProgramsOfOneUserKeepTwoCopies)
{
    ScriptedMessageBoxes otherMessages;
    TempDir otherHistory;
    NcProgram other(otherMessages, otherHistory.path());
    FakeEditor otherEditor;
    other.windows().editor = &otherEditor;
    RecoveryCopy first(program, clock, state.path());
    RecoveryCopy second(other, clock, state.path());
    EXPECT_NE(first.path(), second.path());

    type("N10 G01 X1");
    ASSERT_TRUE(other.insertLine("N10 G01 X2", LineNumbering::Plain));
    wait(first, 4);
    wait(second, 4);
    EXPECT_EQ(filesIn(state.path()).size(), 2u);
    first.remove();
    EXPECT_EQ(filesIn(state.path()), std::vector<fs::path>{second.path()});
}

TEST_F(RecoveryCopyTest, ACopyOfALiveRunIsNotOffered)
{
    RecoveryCopy copy(program, clock, state.path());
    type("N10 G01 X1");
    ASSERT_TRUE(copy.writeNow());
    EXPECT_TRUE(findLeftRecoveryCopies(state.path()).empty());
}

// The real case: a run that edited its program is killed with SIGKILL; the next run finds the
// copy, names the program, and Recover brings back every edit as unsaved work under the old
// name.
class LeftCopyTest : public RecoveryCopyTest {
protected:
    // A child process opens a program, edits it, waits until its copy is written and is then
    // killed, leaving the copy behind.
    void killAnEditedRun(const std::vector<std::string> &edits)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never returns into the test runner, whatever happens in it.
            try {
                editAndWait(edits);
            } catch (...) {
            }
            ::_exit(1);
        }
        // The copy itself, not the temporary file it is written to first.
        for (int waited = 0; !copyWritten() && waited < 1000; ++waited)
            ::usleep(10000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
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
        edited.windows().editor = &childEditor;
        if (!edited.openProgramFile(original, "part.ncm"))
            ::_exit(1);
        childEditor.line = edited.lineCount() - 1; // the edits go below the last line
        VirtualClock childClock;
        RecoveryCopy copy(edited, childClock, state.path());
        for (const std::string &text : edits) {
            if (!edited.insertLine(text, LineNumbering::Plain))
                ::_exit(1);
            childClock.advance(kSecond);
            copy.tick();
        }
        for (int i = 0; i < 4; ++i) {
            childClock.advance(kSecond);
            copy.tick();
        }
        for (;;)
            ::pause();
    }

    bool copyWritten() const
    {
        for (const fs::path &file : filesIn(state.path()))
            if (file.filename().string().rfind("recovery-", 0) == 0)
                return true;
        return false;
    }

    void SetUp() override
    {
        type("N10 G71");
        program.setFile(original, "part.ncm");
        ASSERT_TRUE(program.saveProgram());
        program.reset();
    }

    std::string original = history.file("part.ncm");
};

TEST_F(LeftCopyTest, RecoverOpensEveryEditAsAnUnsavedProgramUnderItsOldName)
{
    killAnEditedRun({"N20 G01 X5", "N30 M02"});
    const std::vector<LeftRecoveryCopy> left = findLeftRecoveryCopies(state.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].title, "part.ncm");

    RecoveryCopy own(program, clock, state.path());
    messages.answerNext(MessageAnswer::Yes);
    ASSERT_TRUE(offerLeftRecoveryCopies(program, own, state.path()));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.shown()[0].text.find("'part.ncm'"), std::string::npos);
    EXPECT_EQ(messages.shown()[0].buttons, MessageButtons::RecoverDiscard);
    EXPECT_EQ(linesOf(program),
              (std::vector<std::string>{"N10     G71", "N20     G01     X5", "N30     M02"}));
    EXPECT_TRUE(program.changed());
    EXPECT_EQ(program.path(), "") << "saved only once the operator confirms the file";
    EXPECT_EQ(program.proposedPath(), original);
    EXPECT_EQ(program.title(), "part.ncm");
    EXPECT_EQ(filesIn(state.path()), std::vector<fs::path>{own.path()})
        << "the dead run's copy gives way to this run's";
}

TEST_F(LeftCopyTest, DiscardDeletesTheCopyAndAClosedBoxKeepsIt)
{
    killAnEditedRun({"N20 G01 X5"});
    RecoveryCopy own(program, clock, state.path());
    messages.answerNext(MessageAnswer::Cancel);
    EXPECT_FALSE(offerLeftRecoveryCopies(program, own, state.path()));
    EXPECT_EQ(findLeftRecoveryCopies(state.path()).size(), 1u);
    EXPECT_FALSE(program.changed());

    messages.answerNext(MessageAnswer::No);
    EXPECT_FALSE(offerLeftRecoveryCopies(program, own, state.path()));
    EXPECT_TRUE(filesIn(state.path()).empty());
}

TEST(RecoveryDirectory, StateHomeFirstThenHome)
{
    const char *savedState = std::getenv("XDG_STATE_HOME");
    const std::string keptState = savedState ? savedState : "";
    ::setenv("XDG_STATE_HOME", "/srv/state", 1);
    EXPECT_EQ(recoveryDirectory(), fs::path("/srv/state/ruvize"));
    ::unsetenv("XDG_STATE_HOME");
    const char *home = std::getenv("HOME");
    if (home && *home == '/') {
        EXPECT_EQ(recoveryDirectory(), fs::path(home) / ".local/state/ruvize");
    }
    if (savedState)
        ::setenv("XDG_STATE_HOME", keptState.c_str(), 1);
}

} // namespace
} // namespace ruvize
