/*
 * Checks the program document on its own: its line table, its table of drawing entities, and
 * picking and snapping over those entities. Lines go in below the caret of a fake editor, which
 * follows each insert, so that caret is shared state that decides where the next line lands.
 * Entities sit in numbered slots that stay when emptied, so the entity count is a count of slots,
 * holes included. The expected texts also pin the spacing that insertion puts between words.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "document/nc_program.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeCanvasView;
using testing::FakeEditor;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// Only the editor is attached here. A test that looks at drawing attaches its own canvas through
// viewed first.
class NcProgramTest : public ::testing::Test {
protected:
    NcProgramTest() : program(messages, dir.path()) { viewed.windows().editor = &editor; }

    // Inserting moves the caret onto the new line, so the texts end up in the order given. A
    // failed ASSERT_TRUE leaves only this helper, not the test that called it.
    void insertAll(std::initializer_list<const char *> texts, bool number = false)
    {
        for (const char *text : texts)
            ASSERT_TRUE(
                program.insertLineAt(editor.caretLine() + 1, text,
                                     number ? LineNumbering::Numbered : LineNumbering::Plain));
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < program.lineCount(); ++i)
            result.push_back(program.line(i));
        return result;
    }

    // Declaration order matters: program is constructed from dir and messages, and viewed from
    // program, so each must come after what it uses. Destruction runs the other way, so viewed
    // goes before the program it refers to.
    TempDir dir;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    NcProgram program;
    testing::ViewedDocument viewed{program};
};

TEST_F(NcProgramTest, ConstructedAsANewUntitledProgram)
{
    EXPECT_EQ(program.title(), "Untitled");
    EXPECT_EQ(program.path(), "");
    EXPECT_EQ(program.lineCount(), 0);
    EXPECT_EQ(program.entityCount(), 0);
    EXPECT_EQ(program.lineCapacity(), 2000);
    EXPECT_EQ(program.entityCapacity(), 200);
    EXPECT_EQ(program.header().stockWidth, 80.0);
    EXPECT_EQ(program.header().stockLength, 80.0);
    EXPECT_EQ(program.header().stockHeight, 20.0);
    EXPECT_EQ(program.header().originZ, 20.0);
    EXPECT_EQ(program.gridSpacing(), 2.0);
    EXPECT_TRUE(program.gridVisible());
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(program.pickMask(), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(NcProgramTest, InsertsBelowTheCaretAndMovesTheCaret)
{
    insertAll({"G00 X1", "G00 X2"});
    EXPECT_EQ(editor.line, 1);
    editor.line = 0;
    insertAll({"G00 X3"});
    EXPECT_EQ(lines(), (std::vector<std::string>{"G00     X1", "G00     X3", "G00     X2"}));
    EXPECT_EQ(editor.line, 1);
    EXPECT_EQ(editor.refreshes, 3);
    EXPECT_TRUE(program.changed());

    editor.line = 50; // beyond the end: appended
    insertAll({"M30"});
    EXPECT_EQ(program.line(3), "M30");
}

// The lines in above are inserted as plain text, so an N word in them is part of the text. The
// expected value is the whole numbered line, spacing included.
struct NumberCase {
    const char *name;
    std::vector<const char *> above;
    const char *expected;
};

class NumberingTest : public NcProgramTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NumberingTest, NumbersFromTheNearestNumberedLineAbove)
{
    for (const char *text : GetParam().above)
        ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, text, LineNumbering::Plain));
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "G01 X1", LineNumbering::Numbered));
    EXPECT_EQ(program.line(program.lineCount() - 1), GetParam().expected);
}

// The new number is the nearest number above plus 10: G01 Y2 has none, so the search goes on to
// N40 and gives N50. N-5 gives N10, not N5, and the N40 inside parentheses does not count as a
// number.
INSTANTIATE_TEST_SUITE_P(
    Lines, NumberingTest,
    ::testing::Values(NumberCase{"Empty", {}, "N10     G01     X1"},
                      NumberCase{"AfterForty", {"N40 G00", "G01 Y2"}, "N50     G01     X1"},
                      NumberCase{"NearestWins", {"N40", "N70 G00"}, "N80     G01     X1"},
                      NumberCase{"Zero", {"N0 G00"}, "N10     G01     X1"},
                      NumberCase{"Negative", {"N-5 G00"}, "N10     G01     X1"},
                      NumberCase{"NoneNumbered", {"G00", "(N40)"}, "N10     G01     X1"}),
    [](const auto &testInfo) { return testInfo.param.name; });

TEST_F(NcProgramTest, TooLongLineIsRefused)
{
    std::string words;
    for (int i = 0; i < 16; ++i)
        words += "X1";
    // A refused insert must leave no trace: no line is added and the program does not become
    // changed.
    EXPECT_FALSE(program.insertLineAt(editor.caretLine() + 1, words, LineNumbering::Plain));
    EXPECT_EQ(program.lineCount(), 0);
    EXPECT_FALSE(program.changed());
}

TEST_F(NcProgramTest, The2001stLineGrowsTheTable)
{
    // The first 2000 lines fill the starting capacity, and the one after them takes it to 4000.
    for (int i = 0; i < 2001; ++i)
        ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "G1", LineNumbering::Plain));
    EXPECT_EQ(program.lineCount(), 2001);
    EXPECT_EQ(program.lineCapacity(), 4000);
}

TEST_F(NcProgramTest, DeletesALineByIndex)
{
    insertAll({"A1", "B2", "C3"});
    // With three lines the last index is 2, so index 3, one past the end, is refused and nothing
    // is removed.
    EXPECT_FALSE(program.deleteLineAt(3)) << "no such line";
    EXPECT_TRUE(program.deleteLineAt(1));
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "C3"}));
}

TEST_F(NcProgramTest, EntitiesReuseTheFirstEmptySlot)
{
    for (int i = 0; i < 5; ++i)
        program.addEntity(std::make_unique<CadPoint>(i, 0, 0));
    CadEntity *third = program.entityAt(3);
    ASSERT_TRUE(program.deleteEntity(third));
    EXPECT_EQ(program.entityAt(3), nullptr);
    // Deleting empties the slot without closing the gap, so the entities after it keep their
    // indexes and the count stays 5.
    EXPECT_EQ(program.entityCount(), 5);
    // The slot is empty now, so this passes null, which is refused.
    EXPECT_FALSE(program.deleteEntity(program.entityAt(3)));

    program.addEntity(std::make_unique<CadLine>());
    EXPECT_EQ(program.entityCount(), 5);
    ASSERT_NE(program.entityAt(3), nullptr);
    EXPECT_EQ(program.entityAt(3)->kind(), kLineKind);

    // With two holes the lower one fills first, then the higher, then the end.
    ASSERT_TRUE(program.deleteEntity(program.entityAt(3)));
    ASSERT_TRUE(program.deleteEntity(program.entityAt(1)));
    // Slots 1 and 3 are empty, so the first two arcs fill them and the third is appended as slot
    // 5, making the count 6.
    for (int i = 0; i < 3; ++i)
        program.addEntity(std::make_unique<CadArc>());
    EXPECT_EQ(program.entityCount(), 6);
    for (int slot : {1, 3, 5})
        EXPECT_EQ(program.entityAt(slot)->kind(), kArcKind) << slot;

    // An entity that was never added is refused. This one lives on the stack, so the program must
    // not take it for its own.
    CadPoint stranger;
    EXPECT_FALSE(program.deleteEntity(&stranger));
}

TEST_F(NcProgramTest, EntityTableGrowsByItsStep)
{
    for (int i = 0; i < 201; ++i)
        program.addEntity(std::make_unique<CadPoint>());
    EXPECT_EQ(program.entityCount(), 201);
    EXPECT_EQ(program.entityCapacity(), 400);
}

TEST_F(NcProgramTest, AddAndDeleteDrawOnTheCanvasBetweenCrosshairToggles)
{
    FakeCanvasView canvas;
    viewed.windows().canvas = &canvas;
    program.addEntity(std::make_unique<CadPoint>());
    ASSERT_TRUE(program.deleteEntity(program.entityAt(0)));
    // Each drawing is enclosed by a pair of crosshair toggles, so the crosshair ends in the state
    // it began in. The last number tells the two drawings apart: 0 for the add, 1 for the delete.
    EXPECT_EQ(canvas.log, (std::vector<std::string>{"crosshair", "draw 8 0", "crosshair",
                                                    "crosshair", "draw 8 1", "crosshair"}));
}

TEST_F(NcProgramTest, NextEntitySkipsEmptySlots)
{
    for (int i = 0; i < 4; ++i)
        program.addEntity(std::make_unique<CadPoint>(i, 0, 0));
    ASSERT_TRUE(program.deleteEntity(program.entityAt(1)));
    ASSERT_TRUE(program.deleteEntity(program.entityAt(2)));
    // The search includes the starting index: from 1 it passes the empty slots 1 and 2 and finds
    // 3, while from 0 it returns slot 0 itself. Starting at 4, past the last slot, gives no
    // result.
    const std::optional<EntitySlot> found = program.nextEntity(1);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->entity, program.entityAt(3));
    EXPECT_EQ(found->index, 3);
    ASSERT_TRUE(program.nextEntity(0));
    EXPECT_EQ(program.nextEntity(0)->entity, program.entityAt(0));
    EXPECT_FALSE(program.nextEntity(4));
}

TEST_F(NcProgramTest, NearestEntityHonoursThePickMaskAndFirstWinsTies)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 1, 0}, Point3{10, 1, 0}));
    program.addEntity(std::make_unique<CadLine>(Point3{0, -1, 0}, Point3{10, -1, 0}));
    program.addEntity(std::make_unique<CadPoint>(5, 0.5, 0));

    // The point is nearer, at 0.5, but its kind is not in the mask, so the two lines at distance 1
    // compete. Kinds are bits and can be combined with |.
    program.setPickMask(kLineKind);
    NearestEntity nearest = program.nearestEntity(5, 0, 0, -1.0);
    EXPECT_EQ(nearest.entity, program.entityAt(0)) << "equal distances: the earlier wins";
    EXPECT_DOUBLE_EQ(nearest.distance, 1.0);

    program.setPickMask(kLineKind | kPointKind);
    nearest = program.nearestEntity(5, 0, 0, 1.0);
    EXPECT_EQ(nearest.entity, program.entityAt(2));
    EXPECT_DOUBLE_EQ(nearest.distance, 0.5);

    // No arc exists, so nothing qualifies: the entity is null and the distance is -1.0, not a
    // measured value.
    program.setPickMask(kArcKind);
    nearest = program.nearestEntity(5, 0, 0, 1.0);
    EXPECT_EQ(nearest.entity, nullptr);
    EXPECT_EQ(nearest.distance, -1.0);
}

TEST_F(NcProgramTest, SnapsToTheFirstPointWithinThreePixels)
{
    FakeCanvasView canvas;
    const auto project = [&canvas](const Point3 &p) { return canvas.project(p.x, p.y, p.z); };
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{10, 5, 7}));
    // The line's end (10, 5, 7) projects to (10, -5), since screen y runs the other way. The
    // cursor at x 12 is 2 pixels off and snaps; at x 14 it is 4 pixels off and does not.
    const std::optional<EntitySnap> snap = program.snapToEntityPoint({12, -5}, project);
    ASSERT_TRUE(snap);
    EXPECT_EQ(snap->screen.x, 10);
    EXPECT_EQ(snap->screen.y, -5);
    EXPECT_EQ(snap->point.z, 7.0) << "the end point's Z comes along";
    EXPECT_EQ(snap->point.x, 10.0);
    EXPECT_FALSE(program.snapToEntityPoint({14, -5}, project));
}

} // namespace
} // namespace ruvize
