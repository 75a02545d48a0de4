// One operator action is one step of Undo and Redo, written to the history files in one batch.
#include "cad/cad_line.h"
#include "document/dxf_import.h"
#include "document/edit_history.h"
#include "document/line_release.h"
#include "document/nc_program.h"
#include "document/undo_step.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace ruvize {
namespace {

using testing::FakeCanvasView;
using testing::FakeEditor;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// A drawing of `count` lines, the i-th from (i, 0) to (i, 10).
std::string drawingOfLines(int count)
{
    std::string text = "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < count; ++i)
        text += "0\nLINE\n10\n" + std::to_string(i) + "\n20\n0\n30\n0\n11\n" + std::to_string(i) +
                "\n21\n10\n31\n0\n";
    return text + "0\nENDSEC\n0\nEOF\n";
}

class HistoryGroupTest : public ::testing::Test {
protected:
    HistoryGroupTest() : program(messages, dir.path())
    {
        viewed.windows().editor = &editor;
        viewed.windows().canvas = &canvas;
    }

    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;
        for (int i = 0; i < program.lineCount(); ++i)
            result.push_back(program.line(i));
        return result;
    }
    // The x of each entity in slot order, -1 for an empty slot.
    std::vector<double> entityXs() const
    {
        std::vector<double> xs;
        for (int i = 0; i < program.entityCount(); ++i) {
            const auto *line = dynamic_cast<const CadLine *>(program.entityAt(i));
            xs.push_back(line ? line->x1 : -1.0);
        }
        return xs;
    }
    long refreshes() const { return std::count(canvas.log.begin(), canvas.log.end(), "refresh"); }
    long draws() const
    {
        return std::count_if(canvas.log.begin(), canvas.log.end(),
                             [](const std::string &entry) { return entry.starts_with("draw"); });
    }
    std::size_t undoFileSize() const { return TempDir::read(dir.file("undo.tmp")).size(); }

    TempDir dir;
    ScriptedMessageBoxes messages;
    FakeEditor editor;
    FakeCanvasView canvas;
    NcProgram program;
    testing::ViewedDocument viewed{program};
};

TEST_F(HistoryGroupTest, OneUndoTakesBackAWholeImportAndOneRedoPutsItBack)
{
    program.addEntity(std::make_unique<CadLine>(Point3{-5, 0, 0}, Point3{-5, 1, 0}));
    const std::vector<double> before = entityXs();
    canvas.log.clear();
    const DxfImport imported = importDxf(program, drawingOfLines(500), DxfUnits::Millimetres);
    ASSERT_EQ(imported.lines, 500);
    ASSERT_EQ(program.entityCount(), 501);
    const std::vector<double> after = entityXs();
    // A large action shows its first changes as they come and the rest by one repaint.
    EXPECT_EQ(refreshes(), 1);
    EXPECT_LT(draws(), 500);

    canvas.log.clear();
    program.undo();
    std::vector<double> expected = before;
    expected.resize(501, -1.0); // the slots stay, empty
    EXPECT_EQ(entityXs(), expected);
    EXPECT_EQ(refreshes(), 1);

    program.redo();
    EXPECT_EQ(entityXs(), after);
    program.undo();
    program.undo(); // the line added before the import
    EXPECT_EQ(entityXs(), std::vector<double>(501, -1.0));
    program.redo();
    program.redo();
    EXPECT_EQ(entityXs(), after);
}

TEST_F(HistoryGroupTest, NestedActionsAreOneStepAndASmallOneDrawsAsItGoes)
{
    {
        UndoStep outer(program);
        ASSERT_TRUE(program.insertLineAt(0, "G1", LineNumbering::Plain));
        {
            UndoStep inner(program);
            ASSERT_TRUE(program.insertLineAt(1, "G2", LineNumbering::Plain));
            program.addEntity(std::make_unique<CadLine>(Point3{1, 0, 0}, Point3{1, 1, 0}));
        }
        ASSERT_TRUE(program.deleteLineAt(0));
    }
    EXPECT_EQ(lines(), (std::vector<std::string>{"G2"}));
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(draws(), 1);
    EXPECT_FALSE(editor.deferred);

    program.undo();
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(entityXs(), std::vector<double>{-1.0});
    program.redo();
    EXPECT_EQ(lines(), (std::vector<std::string>{"G2"}));
    EXPECT_EQ(entityXs(), std::vector<double>{1.0});
    program.undo();
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
}

TEST_F(HistoryGroupTest, AnActionReachesTheFileAtItsEndAndAKeyAtOnce)
{
    const std::size_t empty = undoFileSize();
    {
        UndoStep step(program);
        for (int i = 0; i < 1000; ++i)
            ASSERT_TRUE(program.insertLineAt(i, "G1", LineNumbering::Plain));
        EXPECT_EQ(undoFileSize(), empty) << "written record by record";
        // Painting waits for the end of a large action; the caret still follows every line.
        EXPECT_TRUE(editor.deferred);
        EXPECT_EQ(editor.line, 999);
    }
    EXPECT_FALSE(editor.deferred);
    const std::size_t afterAction = undoFileSize();
    EXPECT_GT(afterAction, empty);
    program.recordEditorKey(0, 0, 8);
    EXPECT_GT(undoFileSize(), afterAction);

    program.undo(); // the key: a Backspace at the start of the text takes nothing back
    EXPECT_EQ(program.lineCount(), 1000);
    EXPECT_EQ(editor.line, 0) << "the key's place is shown";
    program.undo();
    EXPECT_EQ(program.lineCount(), 0);
    program.redo();
    EXPECT_EQ(program.lineCount(), 1000);
}

TEST_F(HistoryGroupTest, UndoOfADeletedRunOfLinesGivesBackEveryLineInPlace)
{
    for (int i = 0; i < 300; ++i)
        program.appendLine("G1 X" + std::to_string(i));
    const std::vector<std::string> original = lines();
    {
        UndoStep step(program);
        for (int line = 250; line >= 10; --line)
            ASSERT_TRUE(program.deleteLineAt(line));
    }
    ASSERT_EQ(program.lineCount(), 59);
    program.undo();
    EXPECT_EQ(lines(), original);
    EXPECT_FALSE(editor.deferred);
    program.redo();
    EXPECT_EQ(program.lineCount(), 59);
    EXPECT_EQ(program.line(10), "G1 X251");
}

// A run removed at once is recorded as its lines removed one by one from the last up.
TEST_F(HistoryGroupTest, ARunRemovedAtOnceIsUndoneAsOneStep)
{
    for (int i = 0; i < 300; ++i)
        program.appendLine("G1 X" + std::to_string(i));
    const std::vector<std::string> original = lines();
    {
        UndoStep step(program);
        program.deleteLinesAt(10, 241);
        program.deleteLinesAt(100, 5); // beyond the end: nothing
    }
    ASSERT_EQ(program.lineCount(), 59);
    EXPECT_EQ(program.line(10), "G1 X251");
    program.undo();
    EXPECT_EQ(lines(), original);
    program.redo();
    EXPECT_EQ(program.lineCount(), 59);
    EXPECT_EQ(program.line(10), "G1 X251");
}

// A run removed at once is one record: Undo puts the run back in place whole and Redo takes it out
// again, wherever the run lies.
TEST_F(HistoryGroupTest, ARunRoundTripsThroughUndoAndRedoWhereverItLies)
{
    struct Run {
        const char *where;
        int first;
        int count;
    };
    for (const Run run : {Run{"start", 0, 40}, Run{"middle", 100, 57}, Run{"end", 250, 50},
                          Run{"whole program", 0, 300}, Run{"one line", 7, 1}}) {
        SCOPED_TRACE(run.where);
        program.reset();
        for (int i = 0; i < 300; ++i)
            program.appendLine(i % 50 == 0 ? std::string() : "G1 X" + std::to_string(i));
        program.appendLine(std::string(kMaxLineLength, 'X'));
        const std::vector<std::string> original = lines();
        std::vector<std::string> removed = original;
        removed.erase(removed.begin() + run.first, removed.begin() + run.first + run.count);

        program.deleteLinesAt(run.first, run.count);
        EXPECT_EQ(lines(), removed);
        program.undo();
        EXPECT_EQ(lines(), original);
        program.redo();
        EXPECT_EQ(lines(), removed);
        program.undo();
        EXPECT_EQ(lines(), original);
        EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
    }
}

// Runs long enough to be freed on a worker thread, deleted, undone and redone over and over
// with edits in between: after every step the program holds exactly the lines it should.
TEST_F(HistoryGroupTest, LongRunsSurviveDeleteUndoAndRedoOverAndOver)
{
    constexpr int kLines = 3 * static_cast<int>(LineRelease::kLinesWorthAThread);
    for (int i = 0; i < kLines; ++i)
        program.appendLine(i % 7 == 0 ? "G0 X" + std::to_string(i)
                                      : "G1 X" + std::to_string(i) + " Y20.125 F300 (pass)");
    std::vector<std::string> expected = lines();
    struct Run {
        int first;
        int count;
    };
    for (const Run run : {Run{1, kLines - 1}, Run{0, kLines}, Run{500, 15000}, Run{12, 25000},
                          Run{1, kLines - 1}, Run{kLines - 20000, 20000}}) {
        SCOPED_TRACE("run from " + std::to_string(run.first));
        const int count = std::min(run.count, program.lineCount() - run.first);
        std::vector<std::string> removed = expected;
        removed.erase(removed.begin() + run.first, removed.begin() + run.first + count);

        program.deleteLinesAt(run.first, run.count);
        ASSERT_EQ(lines(), removed);
        program.undo();
        ASSERT_EQ(lines(), expected);
        program.redo();
        ASSERT_EQ(lines(), removed);
        program.undo();
        ASSERT_EQ(lines(), expected);

        // An edit between the runs: a line changed and one added, each undoable on its own.
        program.recordLineReplaced(3, program.line(3));
        program.replaceLine(3, "M3 S" + std::to_string(run.count));
        ASSERT_TRUE(program.insertLineAt(7, "G4 P1", LineNumbering::Plain));
        expected[3] = "M3 S" + std::to_string(run.count);
        expected.insert(expected.begin() + 7, program.line(7)); // as the layout spaced it
        ASSERT_EQ(lines(), expected);
    }
}

// New after a program long enough that its lines are freed on a worker thread, and a long
// program made again at once: the program is empty, then holds just the new lines.
TEST_F(HistoryGroupTest, NewAfterALongProgramLeavesNothingOfIt)
{
    constexpr int kLines = 2 * static_cast<int>(LineRelease::kLinesWorthAThread);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < kLines; ++i)
            program.appendLine("G1 X" + std::to_string(i + round) + " F300 (pass)");
        ASSERT_EQ(program.lineCount(), kLines);
        ASSERT_EQ(program.line(kLines - 1),
                  "G1 X" + std::to_string(kLines - 1 + round) + " F300 (pass)");
        program.reset();
        ASSERT_EQ(program.lineCount(), 0);
        program.undo(); // nothing of the old program to take back
        ASSERT_EQ(program.lineCount(), 0);
    }
}

// A run's record is read back a piece at a time: one whose line far into the record is
// damaged on the disk puts back nothing, not the lines before the damage.
TEST_F(HistoryGroupTest, ARunDamagedPastItsFirstPieceIsNotPutBack)
{
    std::string text;
    for (int i = 0; i < 60000; ++i) {
        program.appendLine("G1 X" + std::to_string(i) + " Y20.125 Z-1.5 F300 (roughing pass)");
        text += program.line(i);
    }
    program.deleteLinesAt(0, 60000);
    ASSERT_EQ(program.lineCount(), 0);
    // The record is the first on the stack: its type, first and count, then each line's
    // 16-bit length and text. The length of line 50,000 is made one no line can have.
    std::size_t at = 2 + 8;
    for (int i = 0; i < 50000; ++i)
        at += 2 + ("G1 X" + std::to_string(i) + " Y20.125 Z-1.5 F300 (roughing pass)").size();
    std::string undoFile = TempDir::read(dir.file("undo.tmp"));
    ASSERT_GT(undoFile.size(), at + 2);
    {
        std::FILE *file = std::fopen(dir.file("undo.tmp").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fseek(file, static_cast<long>(at), SEEK_SET), 0);
        ASSERT_EQ(std::fwrite("\xff\xff", 1, 2, file), 2u);
        std::fclose(file);
    }
    program.undo();
    EXPECT_EQ(program.lineCount(), 0);
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
    // The history goes on working.
    ASSERT_TRUE(program.insertLineAt(0, "G0", LineNumbering::Plain));
    program.undo();
    EXPECT_EQ(program.lineCount(), 0);
    program.redo();
    EXPECT_EQ(lines(), std::vector<std::string>{"G0"});
}

// A run whose record the disk refuses part way is lost to Undo as a whole: the document keeps
// the deletion, and Undo takes back exactly the action before it.
TEST_F(HistoryGroupTest, ARunTheHistoryFileRefusesIsNotHalfUndone)
{
    // Two megabytes of text, so the record goes to the file in more than one batch.
    for (int i = 0; i < 40000; ++i)
        program.appendLine("G1 X" + std::to_string(i) + " Y20.125 Z-1.5 F300 (roughing pass)");
    ASSERT_TRUE(program.insertLineAt(0, "G0", LineNumbering::Plain));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1500000; // the first batch fits, the second does not
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    program.deleteLinesAt(1, 40000);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(lines(), std::vector<std::string>{"G0"});
    program.undo(); // the insert of G0, not part of the run
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
    program.redo();
    EXPECT_EQ(lines(), std::vector<std::string>{"G0"});

    // The history goes on working once the disk takes records again.
    program.deleteLinesAt(0, 1);
    program.undo();
    EXPECT_EQ(lines(), std::vector<std::string>{"G0"});
}

// An action whose records the disk refuses part way (its first batch reached the file, its
// later ones and its group's end did not) is lost to Undo as a whole: Undo takes back exactly
// the action before it, not a part of this one.
TEST_F(HistoryGroupTest, AnActionTheHistoryFileRefusesIsNotHalfUndone)
{
    for (int i = 0; i < 40000; ++i)
        program.appendLine("G1 X" + std::to_string(i) + " Y20.125 Z-1.5 F300 (roughing pass)");
    ASSERT_TRUE(program.insertLineAt(0, "G0", LineNumbering::Plain));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1500000; // the first batch of the action fits, the second does not
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    {
        // Line by line, as a selection is taken apart: one record for each line.
        UndoStep step(program);
        while (program.lineCount() > 1)
            ASSERT_TRUE(program.deleteLineAt(program.lineCount() - 1, LineHistory::Record));
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(lines(), std::vector<std::string>{"G0"});
    program.undo(); // the insert of G0, before the action
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(program.history().empty(HistoryStack::Undo));
}

} // namespace
} // namespace ruvize
