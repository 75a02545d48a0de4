/*
 * Checks how changes to a real NcProgram reach the editor and canvas through DocumentViews. The
 * fakes record the calls they receive, and the tests count them after edits, undo steps and
 * grouped actions.
 */
#include "cad/cad_point.h"
#include "document/document_fakes.h"
#include "document/nc_program.h"
#include "document/program_editor_document.h"
#include "document/typed_keys.h"
#include "document/undo_step.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/shell/document_views.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

// An editor that is in the middle of an edit of its own whenever the test says so.
class BusyEditor final : public EditorView {
public:
    int caretLine() const override { return line; }
    void setCaretLine(int value) override { line = value; }
    void setCaret(int value, int) override { line = value; }
    void redrawLine(int) override { ++redraws; }
    void refresh() override { ++refreshes; }
    void deferPainting(bool) override {}
    // While this is true, changes to the program are taken as the editor's own and are not sent
    // back to it.
    bool editing() const override { return busy; }
    int line = -1;
    int redraws = 0;
    int refreshes = 0;
    bool busy = false;
};

class DocumentViewsTest : public ::testing::Test {
protected:
    DocumentViewsTest() { views.windows().editor = &editor; }

    testing::TempDir dir;
    testing::ScriptedMessageBoxes messages;
    // Declaration order matters: the program uses messages and dir, and views uses the program.
    NcProgram program{messages, dir.path()};
    BusyEditor editor;
    testing::ViewedDocument views{program};
};

TEST_F(DocumentViewsTest, TheEditorsOwnEditsAreNotReportedBackToIt)
{
    ASSERT_TRUE(program.insertLineAt(0, "G1", LineNumbering::Plain));
    EXPECT_EQ(editor.line, 0) << "a command's line: the caret follows it";
    EXPECT_EQ(editor.refreshes, 1);

    // From here insert, replace and delete must leave the caret and both counters as the first
    // insertion left them.
    editor.busy = true;
    ASSERT_TRUE(program.insertLineAt(1, "G2", LineNumbering::Plain));
    program.replaceLine(0, "G3");
    ASSERT_TRUE(program.deleteLineAt(1));
    EXPECT_EQ(editor.line, 0) << "the editor places its own caret";
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(editor.redraws, 0);
}

TEST_F(DocumentViewsTest, UndoOfAKeyRedrawsItsLineAndOfALineBreakTheWindow)
{
    ProgramEditorDocument lines(program);
    TypedKeys keys(lines);
    ASSERT_EQ(keys.character({0, 0}, 'G').effect, KeyEffect::LineChanged);
    ASSERT_EQ(keys.enter({0, 1}).effect, KeyEffect::LinesChanged);
    // Typing has already caused redraws, so the counters restart to measure the undo steps alone.
    editor.redraws = editor.refreshes = 0;

    program.undo(); // the line break: two lines become one
    EXPECT_EQ(program.lineCount(), 1);
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(editor.redraws, 0);
    program.undo(); // the G: its line only
    EXPECT_EQ(program.line(0), "");
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(editor.redraws, 1);
}

TEST_F(DocumentViewsTest, AClosedCanvasDuringALargeActionIsNotTouchedAtItsEnd)
{
    testing::FakeCanvasView canvas;
    views.windows().canvas = &canvas;
    {
        UndoStep step(program);
        // The <= makes one change more than the limit for drawing singly, so the drawing is put
        // off until the step ends.
        for (int i = 0; i <= DocumentViews::kChangesShownSingly; ++i)
            program.addEntity(std::make_unique<CadPoint>());
        // The step ends at the closing brace, after the pointer is cleared. The canvas object
        // itself lives on, so its log can show that no refresh came.
        views.windows().canvas = nullptr; // closed before the action ends
    }
    EXPECT_EQ(std::count(canvas.log.begin(), canvas.log.end(), "refresh"), 0);
    views.windows().canvas = &canvas;
    program.addEntity(std::make_unique<CadPoint>());
    EXPECT_EQ(canvas.log.back(), "crosshair") << "the next change is drawn at once again";
}

} // namespace
} // namespace ruvize
