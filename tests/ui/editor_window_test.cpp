/*
 * Drives the G code editor with key, mouse and scroll events and checks the text, caret,
 * selection, undo records, scrolling and picture. The fixture joins an EditorWindow to a fake
 * host, document and clipboard; events go into the editor, and results are read from it and from
 * the fakes. Caret and anchor are line and column pairs that may lie beyond the text, and the
 * selection is what lies between them. An edit leaves a key record naming the place and the key
 * that reverses it, which the tests replay through TypedKeys as Undo would.
 */
#include "support/fake_canvas.h"
#include "support/fake_editor_document.h"
#include "ui/editor/editor_window.h"
#include "ui/shell/scroll_codes.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeClipboard;
using testing::FakeEditorDocument;
using testing::FakeWindowHost;
using KeyRecord = FakeEditorDocument::KeyRecord;

// The cell size given to the fake host. The pixel positions in the tests are worked out from it,
// with the text starting one pixel in from the left and top.
constexpr int kCharWidth = 8;
constexpr int kLineHeight = 16;

KeyPress press(Key key, bool shift = false, bool ctrl = false)
{
    KeyPress k;
    k.key = key;
    k.state.shift = shift;
    k.state.ctrl = ctrl;
    return k;
}

// A character key carries both the general key code and the character. The character is passed as
// given; making capitals is left to the editor.
KeyPress character(char ch, bool shift = false, bool ctrl = false)
{
    KeyPress k = press(Key::Character, shift, ctrl);
    k.character = ch;
    return k;
}

// An editor 400 pixels wide showing 10 lines of 16 pixels.
class EditorTest : public ::testing::Test {
protected:
    // The height can be set by a derived fixture; the default shows exactly ten lines, on which
    // the scrolling numbers below rest.
    explicit EditorTest(int height = 10 * kLineHeight) : host(400, height, kCharWidth, kLineHeight)
    {
    }
    void SetUp() override
    {
        editor = std::make_unique<EditorWindow>(host, document, clipboard);
        editor->setNotifier([this](const std::string &text) { notices.push_back(text); });
        editor->refresh();
    }
    // Replaces the text behind the editor's back, so no undo records arise, and refreshes because
    // the editor has not seen the change.
    void load(std::vector<std::string> lines)
    {
        document.lines = std::move(lines);
        editor->refresh();
    }
    void type(const std::string &text)
    {
        for (char ch : text)
            editor->keyDown(character(ch));
    }
    void key(Key k, bool shift = false, bool ctrl = false)
    {
        editor->keyDown(press(k, shift, ctrl));
    }
    void times(int n, Key k, bool shift = false)
    {
        for (int i = 0; i < n; ++i)
            key(k, shift);
    }
    Pixel pixel(int x, int y) { return host.fake().raster().pixel(x, y); }
    testing::FakeCanvas &fake() { return host.fake(); }
    // Returns a copy, so a picture can be kept and compared after the editor has drawn again.
    std::vector<Pixel> pixels()
    {
        const Raster &r = host.fake().raster();
        return {r.data(), r.data() + static_cast<std::size_t>(r.width()) * r.height()};
    }

    // The editor works on the host, document and clipboard, so it is declared after them and
    // destroyed before them.
    FakeWindowHost host;
    FakeEditorDocument document;
    FakeClipboard clipboard;
    std::unique_ptr<EditorWindow> editor;
    std::vector<std::string> notices;
};

TEST_F(EditorTest, UsesTheFixedPitchFontAndItsCellSize)
{
    EXPECT_EQ(host.fake().font(), kEditorFont);
    EXPECT_EQ(host.caption, "G Code editor");
    EXPECT_EQ(editor->charWidth(), kCharWidth);
    EXPECT_EQ(editor->lineHeight(), kLineHeight);
    EXPECT_EQ(editor->visibleLines(), 10);
}

TEST_F(EditorTest, TypedLettersBecomeCapitalsAndRecordBackspace)
{
    load({""});
    type("g01");
    EXPECT_EQ(document.lines[0], "G01");
    EXPECT_EQ(editor->caret(), (TextPosition{0, 3}));
    // Each record holds line, column and key. After G the caret is at column 1, and a Backspace,
    // code 8, at that place takes the letter away again.
    EXPECT_EQ(document.keys, (std::vector<KeyRecord>{{0, 1, 8}, {0, 2, 8}, {0, 3, 8}}));
    EXPECT_TRUE(document.changed);
}

// Characters that the editor does not take must leave no undo record either, or Undo would reverse
// an edit that never happened.
TEST_F(EditorTest, CtrlBlocksCharacterKeysAndOtherCharactersAreIgnored)
{
    load({""});
    editor->keyDown(character('N', false, true));
    type("/*,;");
    EXPECT_EQ(document.lines[0], "");
    EXPECT_TRUE(document.keys.empty());
}

TEST_F(EditorTest, ShiftedDigitBracketsAreTyped)
{
    load({""});
    editor->keyDown(character('(', true));
    editor->keyDown(character('x'));
    editor->keyDown(character(')', true));
    EXPECT_EQ(document.lines[0], "(X)");
}

TEST_F(EditorTest, ReplayedKeysKeepTheirCharacter)
{
    load({"G1"});
    // Replay bypasses the change to capitals that typing makes: a deleted lower-case letter must
    // come back as it was. Code 8 acts as Backspace at the position given.
    TypedKeys keys(document);
    keys.replay({0, 2}, 'a');
    EXPECT_EQ(document.lines[0], "G1a");
    keys.replay({0, 3}, 8);
    EXPECT_EQ(document.lines[0], "G1");
}

TEST_F(EditorTest, TypingBeyondTheEndAppendsAfterTheLastCharacter)
{
    load({"G01"});
    // Six steps right pass the end of the three characters. The gap is not filled with spaces: the
    // letter goes to column 3 and the caret follows to column 4.
    times(6, Key::Right);
    EXPECT_EQ(editor->caret().column, 6);
    type("x");
    EXPECT_EQ(document.lines[0], "G01X");
    EXPECT_EQ(editor->caret(), (TextPosition{0, 4}));
}

TEST_F(EditorTest, TypingBelowTheLastLineAppendsALine)
{
    load({"G01", "G02"});
    times(4, Key::Down);
    type("m");
    ASSERT_EQ(document.lines.size(), 3u);
    EXPECT_EQ(document.lines[2], "M");
    EXPECT_EQ(editor->anchor(), (TextPosition{2, 1}));
    EXPECT_EQ(editor->caret(), (TextPosition{2, 1}));
}

TEST_F(EditorTest, BackspaceAtLineStartJoinsWithTheLineAbove)
{
    load({"L0", "L1", "L2", "L3", "G01 X1", "Y2", "L6"});
    editor->setCaret(5, 0);
    key(Key::Backspace);
    ASSERT_EQ(document.lines.size(), 6u);
    EXPECT_EQ(document.lines[4], "G01 X1Y2");
    // Column 6 is the old length of G01 X1, the point where the two texts meet.
    EXPECT_EQ(editor->caret(), (TextPosition{4, 6}));
    // One record undoes the whole join: Enter at the join point.
    EXPECT_EQ(document.keys, (std::vector<KeyRecord>{{4, 6, 13}}));
    EXPECT_TRUE(document.lineRecords.empty());
    // Replaying the record as Undo would, splits the lines again.
    TypedKeys(document).replay({4, 6}, 13);
    EXPECT_EQ(document.lines[4], "G01 X1");
    EXPECT_EQ(document.lines[5], "Y2");
}

TEST_F(EditorTest, BackspaceRecordsTheDeletedCharacter)
{
    load({"G01"});
    editor->setCaret(0, 3);
    key(Key::Backspace);
    EXPECT_EQ(document.lines[0], "G0");
    // The record names the place the caret has moved to and the character removed, so replaying it
    // types the 1 back at column 2.
    EXPECT_EQ(document.keys, (std::vector<KeyRecord>{{0, 2, '1'}}));
}

TEST_F(EditorTest, BackspaceSkipsPaddingOutsideCommentsOnly)
{
    load({"G01     X5", "(A     B)"});
    // X is at column 8 and goes. The caret then jumps back over the five spaces to column 3, just
    // after G01, but the spaces stay in the text.
    editor->setCaret(0, 9);
    key(Key::Backspace); // removes X
    EXPECT_EQ(document.lines[0], "G01     5");
    EXPECT_EQ(editor->caret().column, 3);

    // Inside brackets spaces belong to the comment: one space is removed and the caret moves one
    // column, from 7 to 6.
    editor->setCaret(1, 7);
    key(Key::Backspace);
    EXPECT_EQ(document.lines[1], "(A    B)");
    EXPECT_EQ(editor->caret().column, 6);
}

TEST_F(EditorTest, BackspaceOnFirstLineStartChangesNothing)
{
    load({"G01"});
    key(Key::Backspace);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01"}));
    EXPECT_TRUE(document.keys.empty());
}

TEST_F(EditorTest, BackspaceInVirtualSpaceOnlyMoves)
{
    load({"G1", "G2"});
    editor->setCaret(0, 5);
    key(Key::Backspace);
    EXPECT_EQ(editor->caret(), (TextPosition{0, 4}));
    editor->setCaret(4, 0);
    key(Key::Backspace);
    EXPECT_EQ(editor->caret(), (TextPosition{3, 0}));
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G1", "G2"}));
    EXPECT_TRUE(document.keys.empty());
}

TEST_F(EditorTest, DeleteAtTheEndJoinsTheNextLineButNotAtTheLastLine)
{
    load({"G01", "X5"});
    // The last line has nothing below to join. The second case joins without moving the caret, and
    // its record is Enter, code 13, at the join.
    editor->setCaret(1, 2);
    key(Key::Delete);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01", "X5"}));
    editor->setCaret(0, 3);
    key(Key::Delete);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01X5"}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 3}));
    EXPECT_EQ(document.keys, (std::vector<KeyRecord>{{0, 3, 13}}));
}

TEST_F(EditorTest, DeleteRemovesTheCharacterAtTheCaretAndCanBeUndone)
{
    load({"G01"});
    editor->setCaret(0, 1);
    key(Key::Delete);
    EXPECT_EQ(document.lines[0], "G1");
    // Unlike Backspace, the caret stays where it is, so the record has the caret's own column.
    ASSERT_EQ(document.keys, (std::vector<KeyRecord>{{0, 1, '0'}}));
    TypedKeys(document).replay({0, 1}, '0');
    EXPECT_EQ(document.lines[0], "G01");
}

TEST_F(EditorTest, EnterSplitsTheLineAtTheCaret)
{
    load({"G01 X5", "M02"});
    editor->setCaret(0, 3);
    key(Key::Enter);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01", " X5", "M02"}));
    EXPECT_EQ(editor->caret(), (TextPosition{1, 0}));
    // The undo key is a Backspace at the start of the new line, which joins it to the one above.
    // That one key record is enough, so no line record is made.
    EXPECT_EQ(document.keys, (std::vector<KeyRecord>{{1, 0, 8}}));
    EXPECT_TRUE(document.lineRecords.empty());
    // Undo replays Backspace there and the lines are one again.
    TypedKeys(document).replay({1, 0}, 8);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01 X5", "M02"}));
}

TEST_F(EditorTest, ShiftRightSelectsAndRightCollapsesPastTheAnchor)
{
    load({"G01 X5"});
    editor->setCaret(0, 2);
    times(3, Key::Right, true);
    EXPECT_EQ(editor->anchor(), (TextPosition{0, 2}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 5}));
    // Without Shift the selection from 2 to 5 is dropped and the caret goes one step on from the
    // anchor, to 3, not on from the caret to 6.
    key(Key::Right);
    EXPECT_EQ(editor->anchor(), (TextPosition{0, 3}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 3}));
}

TEST_F(EditorTest, HomeAndEnd)
{
    load({"G01 X5", "G2"});
    editor->setCaret(0, 3);
    // With Shift, End moves the caret to the line length of 6 and leaves the anchor; Home without
    // Shift then moves both.
    key(Key::End, true);
    EXPECT_EQ(editor->anchor(), (TextPosition{0, 3}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 6}));
    key(Key::Home);
    EXPECT_EQ(editor->anchor(), (TextPosition{0, 0}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 0}));
    editor->setCaret(7, 3);
    key(Key::End);
    EXPECT_EQ(editor->caret(), (TextPosition{7, 0}));
}

TEST_F(EditorTest, BackwardSelectionIsHighlightedAndDeleted)
{
    load({"G01 X5"});
    editor->setCaret(0, 5);
    // The caret ends up before the anchor. The selection covers columns 3 and 4, the space and the
    // X, and Delete must put the two ends in order before it cuts.
    times(2, Key::Left, true);
    // The selected cells are drawn on the highlight colour.
    EXPECT_NE(pixel(1 + 3 * kCharWidth + 4, 1 + 8), kWhitePixel);
    EXPECT_EQ(pixel(1 + 5 * kCharWidth + 4, 1 + 8), kWhitePixel);
    key(Key::Delete);
    EXPECT_EQ(document.lines[0], "G015");
    EXPECT_EQ(editor->caret(), (TextPosition{0, 3}));
    EXPECT_EQ(pixel(1 + 3 * kCharWidth + 4, 1 + 8), kWhitePixel);
}

TEST_F(EditorTest, CaretBarIsInvertedAndHidingRestoresThePicture)
{
    load({""});
    editor->setCaret(0, 2);
    const int x = 2 * kCharWidth;
    // The bar covers three pixels, 16 to 18, and appears black as the inverse of the white
    // background. After the move the old place must be white again, or caret bars would pile up in
    // the picture.
    EXPECT_EQ(pixel(x, 5), kBlackPixel);
    EXPECT_EQ(pixel(x + 2, 5), kBlackPixel);
    EXPECT_EQ(pixel(x + 3, 5), kWhitePixel);
    editor->setCaret(0, 4);
    EXPECT_EQ(pixel(x, 5), kWhitePixel);
    EXPECT_EQ(pixel(4 * kCharWidth, 5), kBlackPixel);
}

TEST_F(EditorTest, CopyAcrossLinesUsesLineFeeds)
{
    load({"AAAAAA", "BBB", "CCCCCCC"});
    editor->setCaret(0, 2);
    key(Key::Down, true);
    key(Key::Down, true);
    times(2, Key::Right, true);
    // Down keeps column 2 over the shorter line and two steps right give column 4, so the copy
    // takes four letters of the first line, the whole second and four of the third.
    ASSERT_EQ(editor->caret(), (TextPosition{2, 4}));
    key(Key::Insert, false, true);
    EXPECT_EQ(clipboard.content, std::optional<std::string>("AAAA\nBBB\nCCCC"));
}

TEST_F(EditorTest, ShiftDeleteCuts)
{
    load({"G01 X5"});
    editor->setCaret(0, 3);
    times(3, Key::Right, true);
    // The selection is put on the clipboard before it is removed; without Shift the same key would
    // just delete it.
    key(Key::Delete, true);
    EXPECT_EQ(clipboard.content, std::optional<std::string>(" X5"));
    EXPECT_EQ(document.lines[0], "G01");
}

// One form of line end per case. The name becomes part of the test's name, so it may contain only
// letters, digits and underscores.
struct PasteCase {
    const char *name;
    const char *clip;
};

class PasteTest : public EditorTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, EveryLineEndStartsOneNewLine)
{
    load({"G01 X5", "M02"});
    editor->setCaret(0, 3);
    clipboard.content = GetParam().clip;
    key(Key::Insert, true);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01AB", "CD X5", "M02"}));
    // The caret goes to the start of the last pasted line, not behind the pasted CD.
    EXPECT_EQ(editor->caret(), (TextPosition{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(LineEnds, PasteTest,
                         ::testing::Values(PasteCase{"lf", "AB\nCD"}, PasteCase{"crlf", "AB\r\nCD"},
                                           PasteCase{"lfcr", "AB\n\rCD"}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(EditorTest, PasteWithoutClipboardTextChangesNothing)
{
    load({"G01"});
    // Stands for a clipboard that has no text to give; the paste must then leave the lines alone.
    clipboard.available = false;
    key(Key::Insert, true);
    EXPECT_EQ(document.lines, (std::vector<std::string>{"G01"}));
}

TEST_F(EditorTest, SelectAllCoversEveryLine)
{
    load({"G01", "G02 X1"});
    editor->selectAll();
    EXPECT_EQ(editor->anchor(), (TextPosition{0, 0}));
    EXPECT_EQ(editor->caret(), (TextPosition{1, 6}));
    // A document with no lines has no last line to measure, so the selection stays empty at the
    // origin.
    load({});
    editor->selectAll();
    EXPECT_EQ(editor->caret(), (TextPosition{0, 0}));
}

TEST_F(EditorTest, PageDownMovesTopAndCaretByOneLessThanAPage)
{
    std::vector<std::string> lines(50, "G01");
    load(lines);
    editor->setCaret(2, 1);
    key(Key::PageDown);
    // Ten lines are visible and a page is nine, so one line stays in sight. Top line and caret
    // both move by nine, and the caret keeps its row in the window.
    EXPECT_EQ(editor->topLine(), 9);
    EXPECT_EQ(editor->anchor(), (TextPosition{11, 1}));
    EXPECT_EQ(editor->caret(), (TextPosition{11, 1}));
    key(Key::PageUp);
    EXPECT_EQ(editor->topLine(), 0);
    EXPECT_EQ(editor->caret().line, 2);
}

TEST_F(EditorTest, DownScrollsWhenTheCaretLeavesTheWindow)
{
    std::vector<std::string> lines(12, "G01");
    load(lines);
    times(10, Key::Down);
    EXPECT_EQ(editor->topLine(), 1);
    EXPECT_EQ(editor->caret().line, 10);
    // Below the text the caret may go on while it stays within the window.
    times(5, Key::Down);
    EXPECT_LE(editor->topLine(), 11);
    EXPECT_GE(editor->caret().line, editor->topLine());
    EXPECT_LT(editor->caret().line, editor->topLine() + editor->visibleLines());
}

TEST_F(EditorTest, MouseClickShiftClickAndDragSelect)
{
    load({"G01 X5", "G02 Y7", "M02"});
    editor->leftButtonDown(1 + 2 * kCharWidth + 3, 1 + kLineHeight + 2, {});
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(editor->caret(), (TextPosition{1, 2}));
    // The mouse stays captured from press to release, so a drag is followed outside the window
    // too. Column 4 is past the three characters of M02 and is kept as it is.
    editor->mouseMove(1 + 4 * kCharWidth, 1 + 2 * kLineHeight + 1, {});
    editor->leftButtonUp(1 + 4 * kCharWidth, 1 + 2 * kLineHeight + 1, {});
    EXPECT_FALSE(host.captured);
    EXPECT_EQ(editor->anchor(), (TextPosition{1, 2}));
    EXPECT_EQ(editor->caret(), (TextPosition{2, 4}));
    InputState shift;
    shift.shift = true;
    // A click with Shift keeps the anchor of the drag and moves the caret alone, here to a place
    // before the anchor.
    editor->leftButtonDown(1, 1, shift);
    editor->leftButtonUp(1, 1, shift);
    EXPECT_EQ(editor->anchor(), (TextPosition{1, 2}));
    EXPECT_EQ(editor->caret(), (TextPosition{0, 0}));
}

TEST_F(EditorTest, ShowRunLineSelectsTheVisibleWidthAndScrollsToIt)
{
    std::vector<std::string> lines(40, "G01");
    load(lines);
    editor->showRunLine(25);
    // The run line is placed two lines below the top, which leaves the lines that follow it in
    // view.
    EXPECT_EQ(editor->topLine(), 23);
    EXPECT_EQ(editor->anchor(), (TextPosition{25, 0}));
    // The selection spans the 50 columns of the window, not the three characters of text, so the
    // whole row is marked.
    EXPECT_EQ(editor->caret(), (TextPosition{25, 400 / kCharWidth}));
    EXPECT_EQ(editor->currentLine(), 25);
}

// A run selects a line per block: the state follows at once, the picture only when it is
// shown, and then it is the picture of the last line.
TEST_F(EditorTest, RunLinesAreDrawnWhenThePictureIsShown)
{
    // Each line has its own text, so a picture left at a wrong line would differ from the right
    // one.
    std::vector<std::string> lines;
    for (int i = 0; i < 200; ++i)
        lines.push_back("N" + std::to_string(i * 10) + " G01 X" + std::to_string(i));
    load(lines);
    editor->refresh();
    // Forgets what loading and refreshing drew; from here on an entry can come only from
    // showRunLine().
    fake().texts.clear();
    for (int line = 0; line < 150; ++line)
        editor->showRunLine(line);
    EXPECT_TRUE(fake().texts.empty()) << "nothing drawn between two pictures";
    EXPECT_EQ(editor->currentLine(), 149);

    // Draws the postponed picture. The refresh after it builds the picture anew, and the two must
    // agree pixel by pixel.
    editor->drawPending();
    const std::vector<Pixel> shown = pixels();
    editor->refresh();
    EXPECT_EQ(pixels(), shown) << "the picture is the one a repaint gives";
    EXPECT_TRUE(editor->caretShown());

    // Editing after a run line draws on the up-to-date picture.
    fake().texts.clear();
    // Leaves a picture pending again, far from the one shown. The key must bring it up to date
    // before drawing its own change, or parts of the old lines would remain.
    editor->showRunLine(3);
    KeyPress down;
    down.key = Key::Down;
    editor->keyDown(down);
    EXPECT_EQ(editor->caret().line, 4);
    const std::vector<Pixel> afterKey = pixels();
    editor->refresh();
    EXPECT_EQ(pixels(), afterKey);
}

TEST_F(EditorTest, MoveCaretToLineScrollsOnlyWhenOutside)
{
    std::vector<std::string> lines(40, "G01");
    load(lines);
    editor->moveCaretToLine(5);
    EXPECT_EQ(editor->topLine(), 0);
    editor->moveCaretToLine(30);
    EXPECT_EQ(editor->topLine(), 21);
    EXPECT_EQ(editor->caret(), (TextPosition{30, 0}));
}

TEST_F(EditorTest, ScrollBarMovesTheTopLineAndTracksIt)
{
    std::vector<std::string> lines(100, "G01");
    load(lines);
    editor->verticalScroll(scroll::kLineDown, 0);
    EXPECT_EQ(editor->topLine(), 1);
    editor->verticalScroll(scroll::kBottom, 0);
    // 100 lines less the 10 visible ones: the last page is full.
    EXPECT_EQ(editor->topLine(), 90);
    EXPECT_EQ(host.scrollPosition, 1000 * 90 / (100 - 160 / 18));
    editor->verticalScroll(scroll::kThumbTrack, 500);
    EXPECT_EQ(editor->topLine(), (100 - 160 / 18) * 500 / 1000);
    editor->verticalScroll(scroll::kTop, 0);
    EXPECT_EQ(editor->topLine(), 0);
    EXPECT_EQ(host.scrollPosition, 0);
}

TEST_F(EditorTest, ALineNeverGrowsBeyond119Characters)
{
    const std::string full(kMaxLineLength, 'X');
    // The first line is exactly full, so one more character from any source must be refused whole,
    // with a notice and no record.
    load({full, "Y"});
    editor->setCaret(0, 5);
    type("1");
    EXPECT_EQ(document.lines[0], full);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], EditorWindow::kLineTooLong);
    EXPECT_TRUE(document.keys.empty());

    // Joining would make 120 characters. Backspace from the line below and Delete at the end of
    // the full line are both turned down.
    editor->setCaret(1, 0);
    key(Key::Backspace);
    EXPECT_EQ(document.lines, (std::vector<std::string>{full, "Y"}));
    editor->setCaret(0, static_cast<int>(kMaxLineLength));
    key(Key::Delete);
    EXPECT_EQ(document.lines, (std::vector<std::string>{full, "Y"}));

    clipboard.content = "AB";
    editor->setCaret(0, 3);
    key(Key::Insert, true);
    EXPECT_EQ(document.lines, (std::vector<std::string>{full, "Y"}));
    // One notice for each refusal: the typed character, the two joins and the paste.
    EXPECT_EQ(notices.size(), 4u);
}

// A font taller than the scroll bar's 18-pixel line must not divide by zero.
class TallFontEditorTest : public ::testing::Test {};

TEST_F(TallFontEditorTest, ScrollBarArithmeticStaysDefined)
{
    // The numbers hit the critical case: 100 / 18 is 5, and five lines less 5 leave a range of
    // zero. With a line height of 30, three lines are visible, so the top line can still go down
    // to 2.
    FakeWindowHost host(400, 100, 10, 30);
    FakeEditorDocument document;
    FakeClipboard clipboard;
    EditorWindow editor(host, document, clipboard);
    document.lines = {"A", "B", "C", "D", "E"};
    editor.verticalScroll(scroll::kLineDown, 0);
    editor.verticalScroll(scroll::kLineDown, 0);
    EXPECT_EQ(editor.topLine(), 2);
    EXPECT_GE(host.scrollPosition, 0);
    EXPECT_LE(host.scrollPosition, 1000);
}

} // namespace
} // namespace ruvize

namespace ruvize {
namespace {

// The editor keeps the caret in view after its own edits: the document no longer moves it.
TEST_F(EditorTest, EnterAndPasteBelowTheWindowScrollTheCaretIntoView)
{
    load({"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"});
    editor->setCaret(9, 2);
    key(Key::Enter);
    EXPECT_EQ(editor->caret(), (TextPosition{10, 0}));
    EXPECT_EQ(editor->topLine(), 1);

    clipboard.setText("A\nB\nC");
    editor->keyDown(press(Key::Insert, true));
    EXPECT_EQ(document.lines.size(), 13u);
    EXPECT_EQ(editor->caret(), (TextPosition{12, 0})) << "the start of the last pasted line";
    EXPECT_EQ(editor->topLine(), 3);
}

} // namespace
} // namespace ruvize
