/*
 * Checks the text form of the tool table in both directions: writing the header and tool lines
 * through a FileSink, and reading tool lines back through a TextScanner. The round-trip test takes
 * the text that written() returns, cuts off the header and hands the rest to readToolLines; the
 * parameterised cases hand it lines written out by hand. ScriptedMessageBoxes records what the
 * reader shows, so a refusal is checked by its message as well as by its result.
 */
#include "document/tool_table.h"
#include "platform/file_io.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ruvize {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempDir;

std::string written(const ToolTable &tools, const HeaderLine &header, bool *ok = nullptr)
{
    TempDir dir;
    std::string path = dir.file("tools");
    std::FILE *file = std::fopen(path.c_str(), "wb");
    bool result = false;
    {
        // The inner scope ends the sink before fclose closes the FILE it writes to, and the
        // explicit flush lets a late write failure count in the result. The file is read back only
        // once it is closed, when nothing is left in a stdio buffer.
        FileSink out(file);
        result = tools.writeHeaderAndTools(out, header) && out.flush();
    }
    std::fclose(file);
    if (ok)
        *ok = result;
    return TempDir::read(path);
}

TEST(ToolTable, FreshTableHasEightUnusedTools)
{
    ToolTable tools;
    for (int i = 0; i < ToolTable::kToolCount; ++i) {
        EXPECT_EQ(tools[i].type, ToolType::NotUsed);
        EXPECT_EQ(tools[i].diameter, 0.0);
        EXPECT_EQ(tools[i].lengthOffset, 0.0);
    }
    EXPECT_EQ(tools.definedCount(), 0);
    EXPECT_STREQ(toolTypeName(ToolType::BallNose), "Ball nose");
    EXPECT_STREQ(toolTypeName(ToolType::NotUsed), "Not Used");
}

TEST(ToolTable, FreshTableWritesHeaderWithNoTools)
{
    ToolTable tools;
    bool ok = false;
    EXPECT_EQ(written(tools, {0, 80, 80, 20, 0, 0, 20}, &ok),
              "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
              "0.000000,0.000000,20.000000  Num tools 0\n");
    EXPECT_TRUE(ok);
}

TEST(ToolTable, ToolThreeIsWrittenAtPositionTwoAndReadBack)
{
    ToolTable tools;
    tools[2] = {ToolType::Drill, 6.0, 25.0};
    // The header's values go in the order material, length, width, height, then the three origin
    // coordinates. Tool numbers in the text are the zero-based index, so tools[2] appears as "Tool
    // 2".
    std::string text = written(tools, {1, 10, 20, 30, 1, 2, 3});
    EXPECT_EQ(text, "(  Material 1  Length 10.000000  Width 20.000000 Height 30.000000  Origin "
                    "1.000000,2.000000,3.000000  Num tools 1\n"
                    "(  Tool 2 : Type 1  Diameter 6.000000  Length Offset 25.000000\n");

    TempDir dir;
    // readToolLines starts at the first tool line and takes the count as an argument, so the
    // header line is cut off here and its "Num tools 1" passed by hand.
    std::string path = dir.write("t", text.substr(text.find('\n') + 1));
    std::FILE *file = std::fopen(path.c_str(), "rb");
    TextScanner in(file);
    ToolTable back;
    ScriptedMessageBoxes messages;
    EXPECT_TRUE(back.readToolLines(in, 1, messages));
    std::fclose(file);
    EXPECT_EQ(back[2].type, ToolType::Drill);
    EXPECT_EQ(back[2].diameter, 6.0);
    EXPECT_EQ(back[2].lengthOffset, 25.0);
    EXPECT_TRUE(messages.shown().empty());
}

struct ReadCase {
    const char *name;
    const char *lines;
    // The number of tool lines announced to the reader, which may be more than `lines` holds: 3
    // against a single line must fail.
    int count;
    bool ok;
};

class ToolLinesTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ToolLinesTest, ReadsOrRefusesWithOneMessage)
{
    TempDir dir;
    std::string path = dir.write("t", GetParam().lines);
    std::FILE *file = std::fopen(path.c_str(), "rb");
    TextScanner in(file);
    ToolTable tools;
    // Filled beforehand so that a skipped line can be seen to leave an existing tool as it was.
    tools[4] = {ToolType::Other, 1.0, 2.0};
    ScriptedMessageBoxes messages;
    EXPECT_EQ(tools.readToolLines(in, GetParam().count, messages), GetParam().ok);
    std::fclose(file);
    if (GetParam().ok) {
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_EQ(tools[4].type, ToolType::Other) << "an ignored line disturbs nothing";
    } else {
        // Stops the test here on a wrong count, since the checks below index the first message.
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].text, "Error in tool definitions of NC PROGRAM");
        EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ToolLinesTest,
    ::testing::Values(
        ReadCase{"PositionEight", "(  Tool 8 : Type 1  Diameter 6  Length Offset 1\n", 1, true},
        ReadCase{"PositionMinusOne", "(  Tool -1 : Type 1  Diameter 6  Length Offset 1\n", 1, true},
        ReadCase{"FewerThanAnnounced", "(  Tool 1 : Type 1  Diameter 6  Length Offset 1\n", 3,
                 false},
        ReadCase{"MissingOffset", "(  Tool 1 : Type 1  Diameter 6\n", 1, false},
        ReadCase{"TypeOutsideTheList", "(  Tool 1 : Type 9  Diameter 6  Length Offset 1\n", 1,
                 false}),
    [](const auto &testInfo) { return testInfo.param.name; });

} // namespace
} // namespace ruvize
