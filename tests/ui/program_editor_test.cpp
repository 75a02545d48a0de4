#include "document/line_layout.h"
#include "document/nc_program.h"
#include "document/program_editor_document.h"
#include "support/fake_canvas.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "support/viewed_document.h"
#include "ui/editor/editor_window.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeClipboard;
using testing::FakeWindowHost;

// The editor over the real program document: layout, numbering and the edit history.
class ProgramEditorTest : public ::testing::Test {
protected:
    ProgramEditorTest()
        : program(messages, dir.path()), lines(program), host(400, 160, 8, 16),
          editor(host, lines, clipboard)
    {
        viewed.windows().editor = &editor;
    }
    void key(Key k)
    {
        KeyPress press;
        press.key = k;
        editor.keyDown(press);
    }
    void type(const std::string &text)
    {
        for (char ch : text) {
            KeyPress press;
            press.key = Key::Character;
            press.character = ch;
            editor.keyDown(press);
        }
    }
    std::vector<std::string> text() const
    {
        std::vector<std::string> all;
        for (int i = 0; i < program.lineCount(); ++i)
            all.push_back(program.line(i));
        return all;
    }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    NcProgram program;
    ProgramEditorDocument lines;
    FakeWindowHost host;
    FakeClipboard clipboard;
    EditorWindow editor;
    testing::ViewedDocument viewed{program};
};

TEST_F(ProgramEditorTest, TypedWordsAreLaidOutOnColumnsOfEight)
{
    type("n10g01x5");
    EXPECT_EQ(text(), (std::vector<std::string>{"N10     G01     X5"}));
    EXPECT_EQ(editor.caret().column, 18);
    EXPECT_TRUE(program.changed());
}

// The blanks of a comment are the operator's: typed one key at a time, each is kept, and Undo
// takes the keys back one at a time.
TEST_F(ProgramEditorTest, TypedCommentsKeepTheirBlanks)
{
    type("N70 (RECOVER ME)");
    EXPECT_EQ(text(), (std::vector<std::string>{"N70(RECOVER ME)"}));
    EXPECT_EQ(editor.caret().column, 15);
    program.undo(); // )
    program.undo(); // E
    program.undo(); // M
    EXPECT_EQ(program.line(0), "N70(RECOVER ");
    type("ME");
    EXPECT_EQ(program.line(0), "N70(RECOVER ME");
    type("  ");
    key(Key::Enter); // a line left behind drops the blanks at its end
    EXPECT_EQ(program.line(0), "N70(RECOVER ME");
}

// A blank that would keep a full line at 120 characters is refused like any other character.
TEST_F(ProgramEditorTest, ABlankTypedAtTheEndOfAFullCommentIsRefusedAndSaid)
{
    std::vector<std::string> notices;
    editor.setNotifier([&notices](const std::string &text) { notices.push_back(text); });
    const std::string full = "N10(" + std::string(kMaxLineLength - 4, 'A');
    type(full);
    ASSERT_EQ(program.line(0), full);
    type(" ");
    EXPECT_EQ(program.line(0), full);
    EXPECT_EQ(notices, std::vector<std::string>{EditorWindow::kLineTooLong});
}

TEST_F(ProgramEditorTest, BackspaceBeforeAPaddedWordEndsAfterThePreviousWord)
{
    type("g01x5");
    ASSERT_EQ(program.line(0), "G01     X5");
    editor.setCaret(0, 8);
    key(Key::Backspace);
    EXPECT_EQ(program.line(0), "G01     X5");
    EXPECT_EQ(editor.caret().column, 3);
}

TEST_F(ProgramEditorTest, EnterUndoAndRedoKeepEveryLine)
{
    type("g01x5");
    key(Key::Enter);
    type("m02");
    key(Key::Enter);
    type("m30");
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02", "M30"}));
    editor.setCaret(1, 0);
    key(Key::Enter); // splits before M02: an empty line and M02 below it
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     X5", "", "M02", "M30"}));
    program.undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02", "M30"}));
    program.redo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "", "M02", "M30"}));
    program.undo();
    // Undoing further takes the typed keys back one by one, and no line is lost on the way.
    program.undo();
    program.undo();
    program.undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02", ""}));
    program.undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02"}));
}

// Closing the editor keeps what was typed undoable: the same keys are taken back, and open
// again the editor shows the result.
TEST_F(ProgramEditorTest, TypedKeysAreUndoneWithTheEditorClosed)
{
    type("g01x5");
    key(Key::Enter);
    type("m02");
    editor.setCaret(0, 8);
    key(Key::Backspace);
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02"}));
    viewed.windows().editor = nullptr;

    program.undo(); // the Backspace, which changed nothing but the caret's place
    program.undo(); // 2
    program.undo(); // 0
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "M"}));
    program.undo(); // M
    program.undo(); // the line break
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5"}));
    program.redo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", ""}));
}

TEST_F(ProgramEditorTest, JoinByBackspaceUndoesInOneStep)
{
    type("g01");
    key(Key::Enter);
    type("x5");
    editor.setCaret(1, 0);
    key(Key::Backspace);
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     X5"}));
    program.undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01", "X5"}));
    program.redo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5"}));
}

// Paste and cut change a line in place besides inserting or removing lines: Undo must give
// back every character of it, not only the line count.
TEST_F(ProgramEditorTest, UndoOfAMultiLinePasteAndCutGivesBackEveryLine)
{
    type("g01x5");
    key(Key::Enter);
    type("m02");
    const std::vector<std::string> original = text();
    ASSERT_EQ(original, (std::vector<std::string>{"G01     X5", "M02"}));

    clipboard.content = "Y1\nZ2";
    editor.setCaret(0, 8);
    editor.pasteClipboard();
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     Y1", "Z2      X5", "M02"}));
    // A paste and the deletion of a selection are each one step.
    program.undo();
    EXPECT_EQ(text(), original);
    program.redo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     Y1", "Z2      X5", "M02"}));

    editor.setCaret(0, 8);
    KeyPress down;
    down.key = Key::Down;
    down.state.shift = true;
    editor.keyDown(down);
    ASSERT_TRUE(editor.deleteSelection());
    ASSERT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02"}));
    program.undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     Y1", "Z2      X5", "M02"}));
    program.redo();
    EXPECT_EQ(text(), (std::vector<std::string>{"G01     X5", "M02"}));
}

TEST_F(ProgramEditorTest, AWordThatWouldOverfillTheLineIsRefused)
{
    std::string notice;
    editor.setNotifier([&](const std::string &text) { notice = text; });
    for (int i = 0; i < 15; ++i)
        type("x1");
    const std::string before = program.line(0);
    ASSERT_EQ(before.size(), 8u * 14 + 2);
    type("y");
    EXPECT_EQ(program.line(0), before);
    EXPECT_LE(program.line(0).size(), kMaxLineLength);
    EXPECT_EQ(notice, EditorWindow::kLineTooLong);
}

} // namespace
} // namespace ruvize
