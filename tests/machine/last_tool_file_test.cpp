#include "machine/last_tool_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace ruvize {
namespace {

using testing::TempDir;

// The workshop's folder may be one others write: a link planted at lasttool.par is replaced by
// the file, and the file it pointed to keeps its text.
TEST(LastToolFile, ALinkAtItsNameIsReplacedNotWrittenThrough)
{
    TempDir dir;
    const std::string victim = dir.write("profile", "keep me\n");
    const std::string path = dir.file(kLastToolFile);
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    ASSERT_TRUE(writeLastTool(path, 4));
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(readLastTool(path, 0), 4);
    EXPECT_EQ(TempDir::read(victim), "keep me\n");
}

} // namespace
} // namespace ruvize
