#include "platform/replacement_file.h"
#include "support/temp_dir.h"
#include "support/without_root.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize {
namespace {

namespace fs = std::filesystem;
using testing::kNobody;
using testing::TempDir;
using testing::withoutRootRights;

pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

bool replaceWith(const std::string &target, const std::string &text)
{
    ReplacementFile file(target);
    return file.file() && std::fputs(text.c_str(), file.file()) >= 0 && file.commit();
}

TEST(ReplacementFile, NextSaveRemovesWhatAKilledSaveOfTheSameFileLeft)
{
    TempDir dir;
    const std::string target = dir.write("part.ncm", "old\n");
    const std::string dead = std::to_string(deadProcess());
    const std::string live = std::to_string(::getpid());
    const std::string killed = dir.write(".part.ncm-" + dead + "-a1b2c3", "half");
    const std::string running = dir.write(".part.ncm-" + live + "-d4e5f6", "being written");
    const std::string otherFile = dir.write(".plate.ncm-" + dead + "-a1b2c3", "half");

    ASSERT_TRUE(replaceWith(target, "new\n"));
    EXPECT_EQ(TempDir::read(target), "new\n");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_TRUE(fs::exists(running)) << "a save in progress keeps its file";
    EXPECT_TRUE(fs::exists(otherFile)) << "another file's leftovers wait for its own save";
}

TEST(ReplacementFile, KeepsOwnerGroupAndPermissions)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string target = dir.write("part.ncm", "old\n");
    ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(replaceWith(target, "new\n"));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kNobody);
    EXPECT_EQ(info.st_gid, kNobody);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ReplacementFile, AWritableFileInAReadOnlyFolderNamesTheFolder)
{
    TempDir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    const std::string target = (folder / "part.ncm").string();
    std::FILE *made = std::fopen(target.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fputs("old\n", made);
    std::fclose(made);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    EXPECT_TRUE(withoutRootRights([&] {
        ReplacementFile file(target);
        return !file.file() && file.problem() == ReplacementProblem::FolderNotWritable &&
               ::access(target.c_str(), W_OK) == 0;
    }));
    EXPECT_EQ(TempDir::read(target), "old\n");
    ::chmod(folder.c_str(), 0755); // so the directory can be removed
}

TEST(ReplacementFile, AReadOnlyFileIsNotReplaced)
{
    TempDir dir;
    const std::string target = dir.write("part.ncm", "old\n");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(withoutRootRights([&] {
        ReplacementFile file(target);
        return !file.file() && file.problem() == ReplacementProblem::FileNotWritable;
    }));
    EXPECT_EQ(TempDir::read(target), "old\n");
}

} // namespace
} // namespace ruvize
