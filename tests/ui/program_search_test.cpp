/*
 * Checks the program search at two levels: findInLines on a handful of lines, and FindCommand
 * driving a real EditorWindow through a scripted dialog. A query made of digits alone names a
 * line; other text is looked for from the caret on, wrapping at the end. The command leaves the
 * anchor at the start of the match and the caret at its end, which is where the next search goes
 * on. A search that fails shows a message and leaves the caret alone.
 */
#include "ui/editor/program_search.h"

#include "support/fake_canvas.h"
#include "support/fake_dialog_host.h"
#include "support/fake_editor_document.h"
#include "support/scripted_platform.h"
#include "ui/editor/editor_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::FakeDialogWindow;

TEST(FindInLines, WordsAndLineNumbersFromTheCaretWrappingAtTheEnd)
{
    // Positions count lines and columns from 0, and the end of a match is one past its last
    // character: G01 on the second line runs from {1, 8} to {1, 11}.
    testing::FakeEditorDocument lines;
    lines.lines = {"N10     G90     G71", "N20     G01     X5  (cut here)", "",
                   "N30     G02     X10 Y5", "N40     M30"};
    struct Case {
        const char *query;
        TextPosition from;
        std::optional<SearchMatch> expected;
    };
    // The wrap must cover the start line twice, once after the caret and once before it. From {3,
    // 9} G02 is not found ahead, so the search goes round and comes back to {3, 8}.
    const Case cases[] = {
        {"G01", {0, 0}, SearchMatch{{1, 8}, {1, 11}}},
        {"g01", {0, 0}, SearchMatch{{1, 8}, {1, 11}}},     // case does not matter
        {"CUT", {0, 0}, SearchMatch{{1, 21}, {1, 24}}},    // nor in a comment
        {"  x10 ", {0, 0}, SearchMatch{{3, 16}, {3, 19}}}, // blanks around are dropped
        {"N", {1, 1}, SearchMatch{{3, 0}, {3, 1}}},        // from the caret on
        {"N20", {1, 0}, SearchMatch{{1, 0}, {1, 3}}},      // at the caret itself
        {"N20", {1, 3}, SearchMatch{{1, 0}, {1, 3}}},      // wraps round to the start
        {"G9", {4, 5}, SearchMatch{{0, 8}, {0, 10}}},      // past the last line
        {"M30", {4, 11}, SearchMatch{{4, 8}, {4, 11}}},    // round to the caret's own line
        {"G02", {3, 9}, SearchMatch{{3, 8}, {3, 11}}},     // a match the caret stands in
        {"4", {0, 0}, SearchMatch{{3, 0}, {3, 22}}},       // line 4, the whole of it
        {"0001", {4, 0}, SearchMatch{{0, 0}, {0, 19}}},    // line 1
        {"X99", {0, 0}, std::nullopt},
        {"6", {0, 0}, std::nullopt},                    // no line 6
        {"0", {0, 0}, std::nullopt},                    // lines count from 1
        {"99999999999999999999", {0, 0}, std::nullopt}, // too large for a number
        {"   ", {0, 0}, std::nullopt},
        {"N10     G90     G71 X", {0, 0}, std::nullopt}, // longer than any line
    };
    for (const Case &c : cases) {
        const std::optional<SearchMatch> got = findInLines(lines, c.query, c.from);
        // Stops the test here on a mismatch, because the checks below dereference both results.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.query;
        if (got) {
            EXPECT_EQ(got->start, c.expected->start) << c.query;
            EXPECT_EQ(got->end, c.expected->end) << c.query;
        }
    }
    // With no lines at all, neither a word nor line number 1 may match.
    lines.lines.clear();
    EXPECT_FALSE(findInLines(lines, "G01", {0, 0}));
    EXPECT_FALSE(findInLines(lines, "1", {0, 0}));
}

class FindCommandTest : public ::testing::Test {
protected:
    FindCommandTest() : host(400, 160, 8, 16)
    {
        // X runs through 0 to 6, so X6 stands on every seventh line: indexes 6, 13 and so on to
        // 153. N70 puts it at column 16, while the longer N140 pushes it to 17.
        for (int i = 0; i < 200; ++i)
            document.lines.push_back("N" + std::to_string(10 * (i + 1)) + "     G01     X" +
                                     std::to_string(i % 7));
        editor = std::make_unique<EditorWindow>(host, document, clipboard);
        editor->refresh();
    }
    void answer(const std::string &query)
    {
        // Only prepares the reply, so it has to be called before the find that opens the dialog.
        // Control 100 is the query field.
        dialogs.whenOpened([query](FakeDialogWindow &w) {
            w.type(100, query);
            w.click(kOkId);
        });
    }

    testing::FakeEditorDocument document;
    testing::FakeWindowHost host;
    testing::FakeClipboard clipboard;
    std::unique_ptr<EditorWindow> editor;
    FakeDialogHost dialogs;
    testing::ScriptedMessageBoxes messages;
    FindCommand find{dialogs, messages};
};

TEST_F(FindCommandTest, FindSelectsTheMatchInViewAndFindNextGoesOn)
{
    answer("x6");
    find.find(*editor);
    EXPECT_EQ(editor->anchor(), (TextPosition{6, 16}));
    EXPECT_EQ(editor->caret(), (TextPosition{6, 18}));
    find.findNext(*editor);
    EXPECT_EQ(editor->anchor(), (TextPosition{13, 17}));
    // Far down the program the match is brought into view.
    editor->setCaret(150, 0);
    find.findNext(*editor);
    EXPECT_EQ(editor->anchor().line, 153);
    EXPECT_LE(editor->topLine(), 153);
    EXPECT_GT(editor->topLine() + editor->visibleLines(), 153);
    EXPECT_TRUE(messages.shown().empty());

    // The dialog offers the last query; Cancel leaves everything as it was.
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Find");
        EXPECT_EQ(w.controlText(100), "x6");
        w.click(kCancelId);
    });
    find.find(*editor);
    EXPECT_EQ(editor->anchor().line, 153);
}

TEST_F(FindCommandTest, NothingFoundIsSaidAndTheCaretStays)
{
    // The reply must be ready first, since findNext opens the dialog itself when there is no query
    // to repeat.
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    find.findNext(*editor); // no query yet: asks for one
    EXPECT_EQ(dialogs.opened(), (std::vector<std::string>{"FIND_DIALOG"}));
    editor->setCaret(3, 2);
    answer("M30");
    find.find(*editor);
    EXPECT_EQ(messages.texts(),
              (std::vector<std::string>{"Nothing in the program matches 'M30'."}));
    EXPECT_EQ(editor->caret(), (TextPosition{3, 2}));
    answer("500");
    find.find(*editor);
    // A line number past the end gets its own message, which names the program's length. Messages
    // pile up over the test, hence back().
    EXPECT_EQ(messages.texts().back(), "The program has no line 500: it has 200 lines.");
    answer("120");
    find.find(*editor);
    // Digits mean the line, not its N word: 120 goes to index 119, although the text 120 already
    // occurs in N120 at index 11.
    EXPECT_EQ(editor->anchor(), (TextPosition{119, 0}));
}

} // namespace
} // namespace ruvize
