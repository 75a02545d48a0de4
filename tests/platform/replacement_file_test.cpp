/*
 * Checks how ReplacementFile puts new text in the place of a file: the text goes to a temporary
 * file in the same folder, and commit() brings it to the target. The tests look at links found at
 * the target, at the owner and permissions of the result, at leftovers of ended processes and at
 * targets that may not be written. Giving files to another user takes root, so such cases are
 * skipped for other users. The read-only cases run without root rights instead, because permission
 * bits do not hold root back.
 */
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

// Gives a process id that no longer belongs to a running process. The child leaves through _exit,
// so it does not run exit handlers or flush buffers copied from the test program. Without the
// waitpid it would stay as a zombie, and its id would still count as in use.
pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Does a whole save and tells whether it worked. The chain stops at the first failure, so commit()
// is not reached after a failed open or write.
bool replaceWith(const std::string &target, const std::string &text,
                 ReplacementOptions options = {})
{
    ReplacementFile file(target, options);
    return file.file() && std::fputs(text.c_str(), file.file()) >= 0 && file.commit();
}

// A link at the target, as the operator made it or as another user planted it in a folder both
// may write: the save either goes through it (the link stays) or replaces it (the file it
// pointed to stays as it was).
struct LinkCase {
    // Also becomes part of the test's name, so it may hold only letters and digits and must differ
    // from case to case.
    const char *name;
    LinkAtTarget policy;
    bool linkOfAnotherUser;
    bool fileOfAnotherUser;
    bool throughASecondLink;
    // The expected result: true if the link stays and the file behind it gets the new text.
    bool followed;
};

class LinkAtTheTarget : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkAtTheTarget, IsFollowedOnlyWhenItAndItsFileAreTheUsersOwn)
{
    const LinkCase &c = GetParam();
    if ((c.linkOfAnotherUser || c.fileOfAnotherUser) && ::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const std::string linked = dir.write("profile", "keep me\n");
    if (c.fileOfAnotherUser) {
        ASSERT_EQ(::chown(linked.c_str(), kNobody, kNobody), 0);
    }
    std::string pointed = linked;
    if (c.throughASecondLink) {
        // Builds a chain: the target points to "second", which points to the profile.
        pointed = dir.file("second");
        ASSERT_EQ(::symlink(linked.c_str(), pointed.c_str()), 0);
    }
    const std::string target = dir.file("listing.pdf");
    ASSERT_EQ(::symlink(pointed.c_str(), target.c_str()), 0);
    if (c.linkOfAnotherUser) {
        // lchown changes the link itself; chown would go through it and give away the file
        // instead.
        ASSERT_EQ(::lchown(target.c_str(), kNobody, kNobody), 0);
    }

    ASSERT_TRUE(replaceWith(target, "new\n", {.link = c.policy}));
    // Reading through the target finds the new text in both outcomes. Only the next two checks
    // tell a followed link from a replaced one.
    EXPECT_EQ(TempDir::read(target), "new\n");
    EXPECT_EQ(fs::is_symlink(target), c.followed);
    EXPECT_EQ(TempDir::read(linked), c.followed ? "new\n" : "keep me\n");
}

INSTANTIATE_TEST_SUITE_P(
    Policies, LinkAtTheTarget,
    ::testing::Values(
        LinkCase{"OutputReplacesItsOwnLink", LinkAtTarget::Replace, false, false, false, false},
        LinkCase{"OutputReplacesAPlantedLink", LinkAtTarget::Replace, true, false, false, false},
        LinkCase{"ProgramFollowsItsOwnLink", LinkAtTarget::FollowOwn, false, false, false, true},
        LinkCase{"ProgramFollowsAChainOfItsOwn", LinkAtTarget::FollowOwn, false, false, true, true},
        LinkCase{"ProgramReplacesAPlantedLink", LinkAtTarget::FollowOwn, true, false, false, false},
        LinkCase{"ProgramReplacesALinkToAnotherUsersFile", LinkAtTarget::FollowOwn, false, true,
                 false, false}),
    [](const ::testing::TestParamInfo<LinkCase> &testInfo) { return testInfo.param.name; });

TEST(ReplacementFile, OwnerOnlyGivesAPrivateFileWhateverTheOldOneAllowed)
{
    TempDir dir;
    const std::string target = dir.write("copy.ncm", "old\n");
    // The old file can be read by everyone, so a mode copied from it would show up as 0644 in
    // place of 0600.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    ASSERT_TRUE(replaceWith(target, "new\n", {.ownerOnly = true}));
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds as well.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// What a library that opens files only by name writes to the descriptor path lands in the
// temporary file, even when the temporary file's name is swapped for a link meanwhile.
TEST(ReplacementFile, TheDescriptorPathReachesTheTemporaryFileItself)
{
    TempDir dir;
    const std::string victim = dir.write("victim", "keep me\n");
    const std::string target = dir.file("listing.pdf");
    // The temporary file exists from here on, so its name can be swapped before anything is
    // written.
    ReplacementFile file(target);
    ASSERT_NE(file.file(), nullptr);
    for (const auto &entry : fs::directory_iterator(dir.path())) {
        // Matches at position 0 only: the temporary name is a dot, the target's name, a dash and a
        // varying rest.
        if (entry.path().filename().string().rfind(".listing.pdf-", 0) == 0) {
            fs::remove(entry.path());
            fs::create_symlink(victim, entry.path());
        }
    }
    // Opening by the temporary name would follow the new link, and "wb" would empty the victim.
    std::FILE *byName = std::fopen(file.descriptorPath().c_str(), "wb");
    ASSERT_NE(byName, nullptr);
    std::fputs("%PDF\n", byName);
    ASSERT_EQ(std::fclose(byName), 0);
    (void)file.commit(); // the temporary name is gone; what matters is where the text went
    EXPECT_EQ(TempDir::read(victim), "keep me\n");
}

TEST(ReplacementFile, NextSaveRemovesWhatAKilledSaveOfTheSameFileLeft)
{
    TempDir dir;
    const std::string target = dir.write("part.ncm", "old\n");
    // The number in a temporary file's name is the id of the process that made it. The reaped
    // child stands for a killed save, the test's own process for one still running.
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
    // The save runs as root, so without carrying the owner over the new file would belong to root.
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
    // Root makes the files but the check runs without root rights, so folder and file are given to
    // the other user. The outer folder is opened to 0755 so that this user can reach them.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    // Without write permission on the folder no temporary file can be made in it, although the
    // target itself stays writable.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    EXPECT_TRUE(withoutRootRights([&] {
        ReplacementFile file(target);
        // The access() call confirms that the file is writable, so the folder is the only obstacle
        // left to report.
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
        // The folder is handed over too, so that a temporary file could be made there and only the
        // target's own mode stands in the way.
        ASSERT_EQ(::chown(dir.path().c_str(), kNobody, kNobody), 0);
        ASSERT_EQ(::chown(target.c_str(), kNobody, kNobody), 0);
    }
    // Renaming over a file needs write permission on the folder, not on the file. The refusal
    // therefore has to come from looking at the target's mode.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    EXPECT_TRUE(withoutRootRights([&] {
        ReplacementFile file(target);
        return !file.file() && file.problem() == ReplacementProblem::FileNotWritable;
    }));
    EXPECT_EQ(TempDir::read(target), "old\n");
}

} // namespace
} // namespace ruvize
