/*
 * Checks the making of a private directory for one run and the removal of those that ended runs
 * left behind. The process id in a directory's name decides whether it is stale. The tests
 * therefore build names from the id of a reaped child and from their own id, and look at what
 * remains.
 */
#include "platform/run_directory.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended (and been reaped).
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

void makeDirectoryWithFile(const fs::path &directory)
{
    fs::create_directory(directory);
    // Leaves a file inside, so removal has to cope with a directory that is not empty. The unnamed
    // stream closes at the end of the statement.
    std::ofstream(directory / "undo.tmp") << "history";
}

TEST(RunDirectory, MadeWithTheProcessIdAndPrivate)
{
    testing::TempDir base;
    const fs::path made = makeRunDirectory("ruvize-history", base.path());
    const std::string name = made.filename().string();
    // The dash after the id matters: without it, id 12 would also match a name made for 123.
    EXPECT_EQ(name.rfind("ruvize-history-" + std::to_string(::getpid()) + "-", 0), 0u) << name;
    EXPECT_TRUE(fs::is_directory(made));
    EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(RunDirectory, RemovesOnlyOurDirectoriesOfDeadRuns)
{
    testing::TempDir base;
    const std::string dead = std::to_string(deadProcess());
    const std::string live = std::to_string(::getpid());
    const fs::path stale = base.path() / ("ruvize-history-" + dead + "-a1b2c3");
    const fs::path running = base.path() / ("ruvize-history-" + live + "-d4e5f6");
    // Carries the prefix but no process id, so nothing shows that its run has ended.
    const fs::path unnumbered = base.path() / "ruvize-history-a1b2c3";
    const fs::path otherProgram = base.path() / ("other-" + dead + "-a1b2c3");
    const fs::path plainFile = base.path() / ("ruvize-history-" + dead + "-file");
    for (const fs::path &directory : {stale, running, unnumbered, otherProgram})
        makeDirectoryWithFile(directory);
    std::ofstream(plainFile) << "not a directory";
    // A link named like a dead run's directory: neither it nor what it points at may go.
    const fs::path target = base.path() / "kept";
    makeDirectoryWithFile(target);
    const fs::path link = base.path() / ("ruvize-history-" + dead + "-link");
    fs::create_directory_symlink(target, link);

    // The result counts the removed directories, here only the stale one.
    EXPECT_EQ(removeStaleRunDirectories("ruvize-history", base.path()), 1);

    EXPECT_FALSE(fs::exists(stale));
    for (const fs::path &kept : {running, unnumbered, otherProgram, plainFile, target})
        EXPECT_TRUE(fs::exists(kept)) << kept;
    // Would be gone if the removal had gone through the link.
    EXPECT_TRUE(fs::exists(target / "undo.tmp"));
    EXPECT_TRUE(fs::is_symlink(link));
}

TEST(RunDirectory, AMissingBaseRemovesNothing)
{
    EXPECT_EQ(removeStaleRunDirectories("ruvize-history", "/nonexistent/ruvize-test"), 0);
}

} // namespace
} // namespace ruvize
