/*
 * Runs edits, undo and redo through NcProgram and checks the lines, entities and caret that
 * result. Some tests read undo.tmp byte by byte, because the record layout is part of what they
 * fix. An edit writes a record to the undo stack; undoing it moves the step to the redo stack, and
 * a new edit empties that one. The last tests use EditHistory directly for its stacks and private
 * directories, and check that a link in place of a history file is refused.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "document/edit_history.h"
#include "document/nc_program.h"
#include "document/program_editor_document.h"
#include "document/typed_keys.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize {
namespace {

using testing::FakeEditor;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// The order of the members matters: program is built from messages and dir, and viewed from
// program. Destruction runs the other way, so the program is gone before the directory that holds
// its history files.
class HistoryTest : public ::testing::Test {
protected:
    HistoryTest() : program(messages, dir.path()) { viewed.windows().editor = &editor; }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < program.lineCount(); ++i)
            result.push_back(program.line(i));
        return result;
    }
    // The undo stack as it lies on disk, in the directory that was handed to the program.
    std::string undoFile() const { return TempDir::read(dir.file("undo.tmp")); }

    TempDir dir;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    NcProgram program;
    testing::ViewedDocument viewed{program};
};

// Takes numbers so that expected records can be written as they appear in a file. Null bytes are
// kept, which a string literal without a length would not do.
std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int v : values)
        result += static_cast<char>(v);
    return result;
}

// A record is a 2-byte type, its payload and the 4-byte position at which it starts, low byte
// first. With the start at the end, the top record can be found from the end of the stack. Sizes
// here: 2 + 4 + 4 = 10, then 2 + 4 + 2 + 3 + 4 = 15, so the third starts at 25. The removed text
// is stored with its null, which makes the length of "G1" 3.
TEST_F(HistoryTest, RecordsAreFramedByTypeAndStartPosition)
{
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "G1", LineNumbering::Plain));
    ASSERT_TRUE(program.deleteLineAt(0));
    // The arguments 2 and 3 are stored in the opposite order, 3 first, followed by the key 8 in a
    // single byte.
    program.recordEditorKey(2, 3, 8);
    // LineInserted(0) at 0; LineRemoved(0, 3, "G1\0") at 10; EditorKey at 25.
    std::string expected = bytes({4, 0, 0, 0, 0, 0, 0, 0, 0, 0}) +
                           bytes({5, 0, 0, 0, 0, 0, 3, 0, 'G', '1', 0, 10, 0, 0, 0}) +
                           bytes({3, 0, 3, 0, 0, 0, 2, 0, 0, 0, 8, 25, 0, 0, 0});
    EXPECT_EQ(undoFile().substr(0, expected.size()), expected);
}

TEST_F(HistoryTest, EntityRecordsCarryKindAndSnapshot)
{
    program.addEntity(std::make_unique<CadPoint>(1, 2, 3));
    ASSERT_TRUE(program.deleteEntity(program.entityAt(0)));
    std::string file = undoFile();
    // EntityAdded: 2 + 4 + 4 bytes; EntityRemoved: 2 + 4 + 2 + 30 + 4 bytes.
    ASSERT_GE(file.size(), 10u + 42u);
    // The removal starts at 10 with type 0, slot 0 and the point's kind 8. Its 30-byte snapshot
    // begins at 18 and ends at 48, where the record's own start, 10, is stored.
    EXPECT_EQ(file.substr(10, 8), bytes({0, 0, 0, 0, 0, 0, 8, 0}));
    EXPECT_EQ(file.substr(48, 4), bytes({10, 0, 0, 0}));
}

TEST_F(HistoryTest, UndoInsertRemovesTheLineAndRedoBringsItBack)
{
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "A1", LineNumbering::Plain));
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "B2", LineNumbering::Plain));
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "C3", LineNumbering::Plain));
    // The inserts so far appended because the caret moved along to the new line. Setting it back
    // makes D4 go into the middle, where a wrong index would show.
    editor.line = 0;
    ASSERT_TRUE(
        program.insertLineAt(editor.caretLine() + 1, "D4", LineNumbering::Plain)); // at index 1
    program.undo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "B2", "C3"}));
    EXPECT_EQ(editor.line, 0) << "the caret sits on the line above";
    program.redo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "D4", "B2", "C3"}));
    // Now two steps back, D4 and then C3. The two redos must return them in reverse, C3 first, or
    // D4 would not end up at index 1 of the same list.
    program.undo();
    program.undo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "B2"}));
    program.redo();
    program.redo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "D4", "B2", "C3"}));
    // Undo and redo must leave the history recording again, so that the next edit is taken as a
    // new one.
    EXPECT_EQ(program.history().mode(), HistoryMode::Recording);
}

TEST_F(HistoryTest, UndoDeleteReturnsTheLineAtItsIndex)
{
    for (const char *text : {"A1", "B2", "C3"})
        ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, text, LineNumbering::Plain));
    ASSERT_TRUE(program.deleteLineAt(0));
    program.undo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "B2", "C3"}));
    // The other end of the program: two lines are left after this, so undo has to insert at index
    // 2, just past the last line.
    ASSERT_TRUE(program.deleteLineAt(2));
    program.undo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "B2", "C3"}));
    program.redo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "B2"}));
}

TEST_F(HistoryTest, NewEditAfterUndoEmptiesTheRedoStack)
{
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "A1", LineNumbering::Plain));
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "B2", LineNumbering::Plain));
    program.undo();
    EXPECT_FALSE(program.history().empty(HistoryStack::Redo));
    // After the undo the caret is on A1, so C3 takes the place of B2. A redo of B2 would now apply
    // to lines it was not recorded for, which is why the redo stack has to be emptied.
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "C3", LineNumbering::Plain));
    EXPECT_TRUE(program.history().empty(HistoryStack::Redo));
    program.redo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"A1", "C3"}));
}

TEST_F(HistoryTest, UndoAndRedoWithNothingRecordedDoNothing)
{
    program.undo();
    program.redo();
    EXPECT_EQ(program.lineCount(), 0);
    // An undo without a record must not mark the program changed either.
    EXPECT_FALSE(program.changed());
    EXPECT_EQ(program.history().mode(), HistoryMode::Recording);
}

TEST_F(HistoryTest, NewEmptiesBothStacks)
{
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "A1", LineNumbering::Plain));
    program.clearChanged();
    program.reset();
    program.undo();
    EXPECT_EQ(program.lineCount(), 0);
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
}

TEST_F(HistoryTest, UndoDeleteEntityRestoresItInItsSlotExactly)
{
    program.addEntity(std::make_unique<CadPoint>(1, 1, 1));
    program.addEntity(std::make_unique<CadArc>(Point3{1.25, -2.5, 3}, 4.125, 0.1, 6.2));
    // Set after the entity was added, so the value can come back only if the snapshot is taken at
    // the moment of deletion.
    program.entityAt(1)->marked = 1;
    program.addEntity(std::make_unique<CadPoint>(3, 3, 3));
    ASSERT_TRUE(program.deleteEntity(program.entityAt(1)));
    program.undo();
    // Looked up again, as the deletion may have ended the first object. The fields are compared
    // exactly, not within a tolerance: the snapshot must not round.
    auto *arc = dynamic_cast<CadArc *>(program.entityAt(1));
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->cx, 1.25);
    EXPECT_EQ(arc->cy, -2.5);
    EXPECT_EQ(arc->radius, 4.125);
    EXPECT_EQ(arc->startAngle, 0.1);
    EXPECT_EQ(arc->endAngle, 6.2);
    EXPECT_EQ(arc->marked, 1);
    EXPECT_EQ(program.entityCount(), 3);
    program.redo();
    // Deleting leaves an empty slot and does not move the later entities down, so the slot numbers
    // in other records stay valid.
    EXPECT_EQ(program.entityAt(1), nullptr);
    program.undo();
    EXPECT_NE(program.entityAt(1), nullptr);
}

TEST_F(HistoryTest, UndoAddEntityDeletesItAndRedoAddsItAgain)
{
    program.addEntity(std::make_unique<CadLine>(Point3{1, 2, 3}, Point3{4, 5, 6}));
    // The record of an added entity holds just its slot. Undo therefore has to save the entity
    // itself before removing it, or redo would have nothing to rebuild it from.
    program.undo();
    EXPECT_EQ(program.entityAt(0), nullptr);
    program.redo();
    auto *line = dynamic_cast<CadLine *>(program.entityAt(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->z2, 6.0);
}

TEST_F(HistoryTest, UndoChangeRestoresThePreviousStateAndRedoTheNew)
{
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{10, 0, 0}));
    auto *line = dynamic_cast<CadLine *>(program.entityAt(0));
    // Has to come before the change, since it saves the state that undo returns to. Undo in turn
    // saves the changed state for redo. The entity is restored in place: the pointer line is still
    // used after both.
    program.recordEntityChange(*line);
    line->x2 = 5.0;
    program.undo();
    EXPECT_EQ(line->x2, 10.0);
    program.redo();
    EXPECT_EQ(line->x2, 5.0);
}

// Undo types the inverse of a key at the key's caret, and the editor is shown that place.
TEST_F(HistoryTest, EditorKeyIsUndoneAtItsCaret)
{
    ProgramEditorDocument lines(program);
    TypedKeys keys(lines);
    // The keys are typed through the document, not through the editor, so redrawnLines is still
    // empty when undo begins.
    ASSERT_EQ(keys.character({0, 0}, 'G').effect, KeyEffect::LineChanged);
    ASSERT_EQ(keys.character({0, 1}, '1').effect, KeyEffect::LineChanged);
    program.undo(); // the 1, taken back by a Backspace at (0, 2)
    EXPECT_EQ(program.line(0), "G");
    EXPECT_EQ(editor.line, 0);
    EXPECT_EQ(editor.column, 1);
    EXPECT_EQ(editor.redrawnLines, std::vector<int>{0}) << "only the key's line is redrawn";
    program.redo();
    EXPECT_EQ(program.line(0), "G1");
    EXPECT_EQ(editor.column, 2);
}

// Closing the editor loses no history: the lines and the typed keys are undone without it.
TEST_F(HistoryTest, RecordsAreUndoneWithTheEditorClosed)
{
    ASSERT_TRUE(program.insertLineAt(editor.caretLine() + 1, "A1", LineNumbering::Plain));
    ASSERT_TRUE(program.deleteLineAt(0));
    // The program now has no editor to move a caret in, and undo must work on its lines alone.
    viewed.windows().editor = nullptr;
    program.undo(); // LineRemoved: the line comes back
    ASSERT_EQ(program.lineCount(), 1);
    EXPECT_EQ(program.line(0), "A1");
    program.undo(); // LineInserted of index 0: the line goes
    EXPECT_EQ(program.lineCount(), 0);
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
}

TEST_F(HistoryTest, TypedKeysAreUndoneAndRedoneWithTheEditorClosed)
{
    // TypedKeys works on the program's lines through this adapter and needs no open editor, so the
    // records can be made as well as undone without one.
    ProgramEditorDocument lines(program);
    TypedKeys keys(lines);
    viewed.windows().editor = nullptr;
    ASSERT_EQ(keys.character({0, 0}, 'G').effect, KeyEffect::LineChanged);
    ASSERT_EQ(keys.character({0, 1}, '1').effect, KeyEffect::LineChanged);
    ASSERT_EQ(keys.enter({0, 2}).effect, KeyEffect::LinesChanged);
    ASSERT_EQ(keys.character({1, 0}, 'X').effect, KeyEffect::LineChanged);
    ASSERT_EQ(program.lineCount(), 2);

    program.undo(); // the X
    program.undo(); // the line break
    ASSERT_EQ(program.lineCount(), 1);
    EXPECT_EQ(program.line(0), "G1");
    program.undo(); // the 1
    EXPECT_EQ(program.line(0), "G");
    // Two of the three undone steps return, the 1 and the line break. The X stays undone, so the
    // second line is empty.
    program.redo();
    program.redo();
    ASSERT_EQ(program.lineCount(), 2);
    EXPECT_EQ(program.line(0), "G1");
    EXPECT_EQ(program.line(1), "");
}

TEST(EditHistory, PrivateDirectoryPerInstance)
{
    EditHistory first;
    EditHistory second;
    first.reset();
    second.reset();
    EXPECT_NE(first.directory(), second.directory());
    struct stat info {};
    ASSERT_EQ(::stat(first.directory().c_str(), &info), 0);
    // 077 masks the permission bits of the group and of all others.
    EXPECT_EQ(info.st_mode & 077, 0u) << "nobody else may read or replace the history";
    EXPECT_TRUE(std::filesystem::exists(first.directory() / "undo.tmp"));
    EXPECT_TRUE(std::filesystem::exists(first.directory() / "redo.tmp"));
    std::filesystem::path gone = first.directory();
    {
        // A history made without a path owns its directory and removes it when it goes out of
        // scope.
        EditHistory third;
        gone = third.directory();
    }
    EXPECT_FALSE(std::filesystem::exists(gone));
}

TEST(EditHistory, APrivateHistoryRemovesTheDirectoryAKilledRunLeft)
{
    // The id of a process that has ended: its directory is a leftover.
    const pid_t child = ::fork();
    // The child leaves with _exit, so it neither runs the test program's exit handlers nor writes
    // out buffers copied from the parent.
    if (child == 0)
        ::_exit(0);
    // Waiting reaps the child. Until then its id would still belong to a process, if an ended one,
    // and the directory would not look like a leftover.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The directory name carries the process id, from which a later run can tell whether the owner
    // is still alive.
    const std::filesystem::path left = std::filesystem::temp_directory_path() /
                                       ("ruvize-history-" + std::to_string(child) + "-killed");
    std::filesystem::create_directory(left);
    // The stream is a temporary and closes at the end of the statement. The file makes the
    // directory non-empty, so removing it has to include its contents.
    std::ofstream(left / "undo.tmp") << "history";
    // The constructor does the clearing. It must take the dead process's directory and leave the
    // one it makes for itself.
    EditHistory history;
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(history.directory()));
}

TEST(EditHistory, PopOverwritesLaterRecords)
{
    TempDir dir;
    EditHistory history(dir.path());
    history.reset();
    history.write(HistoryRecordType::LineInserted, PayloadWriter().int32(7).data());
    history.write(HistoryRecordType::LineInserted, PayloadWriter().int32(8).data());
    // Two records of 10 bytes lie at 0 and 10. The pop gives up the second, so the next write
    // starts at 10 again and its last four bytes say so.
    history.pop(HistoryStack::Undo);
    history.write(HistoryRecordType::EntityAdded, PayloadWriter().int32(9).data());
    auto top = history.top(HistoryStack::Undo);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->type, HistoryRecordType::EntityAdded);
    std::string file = TempDir::read(dir.file("undo.tmp"));
    EXPECT_EQ(file.substr(10, 10), bytes({1, 0, 9, 0, 0, 0, 10, 0, 0, 0}));
}

// The history files are never opened through a link put at their names.
TEST(HistoryFiles, ALinkAtTheirNameIsRefused)
{
    TempDir dir;
    const std::string victim = dir.write("profile", "keep me\n");
    ASSERT_EQ(::symlink(victim.c_str(), dir.file("undo.tmp").c_str()), 0);
    ScriptedMessageBoxes messages;
    // Opening through the link to write could empty or overwrite the file behind it. The
    // constructor throws instead, and the target keeps its text.
    EXPECT_THROW(NcProgram(messages, dir.path()), std::runtime_error);
    EXPECT_EQ(TempDir::read(victim), "keep me\n");
}

} // namespace
} // namespace ruvize
