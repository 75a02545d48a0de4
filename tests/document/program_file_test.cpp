/*
 * Checks how an NcProgram is turned into the bytes of a program file and back, using real files in
 * a temporary directory. A fixture wraps writeProgram and readProgram, so a test states either the
 * bytes that go in or the bytes that must come out. The program object lives for a whole test and
 * is not cleared between loads unless the test calls reset, which some cases use to see what a
 * load leaves alone. Parameterised suites cover refused files, odd line ends and the choice of
 * units. Messages go to a scripted box that the tests read afterwards.
 */
#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "document/nc_program.h"
#include "document/program_file.h"
#include "document_fakes.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace ruvize {
namespace {

using testing::ScriptedMessageBoxes;
using testing::TempDir;

class ProgramFileTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so dir and messages must stay declared above
    // program, whose constructor receives both. They are also destroyed after it.
    ProgramFileTest() : program(messages, dir.path()) {}

    // Passes on only the reader's verdict; the text of a refusal has to be looked up in messages.
    // A load goes into the same program as before, so values set earlier in the test are still
    // there when the reader starts.
    bool load(const std::string &bytes)
    {
        std::string path = dir.write("in.ncm", bytes);
        // Binary mode hands the reader each byte as the test spelled it, which the cases with
        // carriage returns and NUL characters depend on.
        std::FILE *file = std::fopen(path.c_str(), "rb");
        bool ok = readProgram(program, file).loaded;
        std::fclose(file);
        return ok;
    }

    // Closes the file before reading it back, because stdio may hold the last bytes in its buffer
    // until fclose. A failed write marks the test as failed but does not stop it, so the
    // comparison in the caller still shows what was written.
    std::string save()
    {
        std::string path = dir.file("out.ncm");
        std::FILE *file = std::fopen(path.c_str(), "wb");
        EXPECT_TRUE(writeProgram(program, file));
        std::fclose(file);
        return TempDir::read(path);
    }

    TempDir dir;
    ScriptedMessageBoxes messages;
    NcProgram program;
};

// Serves two purposes: it is the exact header expected from a new program, and it is the valid
// start of many input files below. A change in the writer's number format or spacing therefore
// shows up in the first test.
const char *const kHeader =
    "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
    "0.000000,0.000000,20.000000  Num tools 0\n";

// With no tools, drawing or code, the grid record is still written with its starting value of 2,
// and the end record closes the CAD part.
TEST_F(ProgramFileTest, NewProgramWritesHeaderGridAndEndOnly)
{
    EXPECT_EQ(save(), std::string(kHeader) + "( G 2.000000\n( E\n");
}

// Fixes the order of the parts: header, tools, drawing entities, grid, end record, then the code
// lines without any prefix.
TEST_F(ProgramFileTest, WritesEveryPartToTheByte)
{
    program.setMaterial(2);
    // The struct holds width before length, while the file names length first: 100.0 comes out as
    // Width and 50.5 as Length. Two different values make a swap visible.
    program.header() = {100.0, 50.5, 12.25, 1.0, -2.0, 12.25};
    // Slots 2 and 7 leave gaps on purpose. The file counts just the two used tools and lists each
    // under its own slot number, with the type as a number: Drill gives 1, End gives 0.
    program.toolTable()[2] = {ToolType::Drill, 6.0, 25.0};
    program.toolTable()[7] = {ToolType::End, 10.0, -1.5};
    program.addEntity(std::make_unique<CadPoint>(1.0, 2.0, 3.0));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{10, -5, 1}));
    // Pi is cut to six decimals in the file, 3.141593, so an angle read back is not the exact
    // double that was saved.
    program.addEntity(std::make_unique<CadArc>(Point3{5, 5, 0}, 2.5, 0.0, std::numbers::pi));
    program.setGridSpacing(0.5);
    program.appendLine("N10     G71");
    // An empty code line has to appear as a bare line feed between its neighbours.
    program.appendLine("");
    program.appendLine("M30");
    EXPECT_EQ(save(), "(  Material 2  Length 50.500000  Width 100.000000 Height 12.250000  Origin "
                      "1.000000,-2.000000,12.250000  Num tools 2\n"
                      "(  Tool 2 : Type 1  Diameter 6.000000  Length Offset 25.000000\n"
                      "(  Tool 7 : Type 0  Diameter 10.000000  Length Offset -1.500000\n"
                      "( P 1.000000 2.000000 3.000000\n"
                      "( L 0.000000 0.000000 0.000000 10.000000 -5.000000 1.000000\n"
                      "( A 5.000000 5.000000 0.000000 2.500000 0.000000 3.141593\n"
                      "( G 0.500000\n"
                      "( E\n"
                      "N10     G71\n"
                      "\n"
                      "M30\n");
}

TEST_F(ProgramFileTest, ReadsBackWhatItWrote)
{
    program.setMaterial(3);
    program.header() = {70.0, 60.0, 10.0, 5.0, 6.0, 7.0};
    program.toolTable()[1] = {ToolType::BallNose, 3.0, 4.0};
    program.addEntity(std::make_unique<CadPoint>(1.0, 2.0, 3.0));
    program.addEntity(std::make_unique<CadLine>(Point3{0, 0, 0}, Point3{10, -5, 1}));
    // Removes the point, so the line is the only entity left and sits in slot 1 when the file is
    // written.
    ASSERT_TRUE(program.deleteEntity(program.entityAt(0))); // leaves slot 0 empty
    program.setGridSpacing(5.0);
    program.appendLine("G70");
    program.appendLine("X1.5");
    std::string written = save();

    ScriptedMessageBoxes otherMessages;
    TempDir otherDir;
    // A second program with its own directory and messages starts without any of the first one's
    // state, so the values checked below can only have come from the file.
    NcProgram other(otherMessages, otherDir.path());
    std::FILE *file = std::fopen(dir.file("out.ncm").c_str(), "rb");
    ASSERT_TRUE(readProgram(other, file).loaded);
    std::fclose(file);
    EXPECT_EQ(other.material(), 3);
    EXPECT_EQ(other.header().stockWidth, 70.0);
    EXPECT_EQ(other.header().stockLength, 60.0);
    EXPECT_EQ(other.header().originZ, 7.0);
    EXPECT_EQ(other.toolTable()[1].type, ToolType::BallNose);
    EXPECT_EQ(other.toolTable()[1].diameter, 3.0);
    // The file carries no slot numbers for entities, so the line saved from slot 1 arrives in slot
    // 0. Code that keeps an index across a save and a load would point at the wrong entity.
    ASSERT_EQ(other.entityCount(), 1) << "slots are renumbered densely";
    EXPECT_EQ(other.entityAt(0)->kind(), kLineKind);
    EXPECT_EQ(other.gridSpacing(), 5.0);
    ASSERT_EQ(other.lineCount(), 2);
    EXPECT_EQ(other.line(1), "X1.5");
    EXPECT_EQ(other.units(), Units::Inches);
    // Loading fills the program through many changes, yet it must end up counted as unchanged, or
    // a freshly opened file would look like unsaved work.
    EXPECT_FALSE(other.changed());
    EXPECT_TRUE(otherMessages.shown().empty());
}

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters and digits. The message is compared as a whole, not searched for.
struct RefusedCase {
    const char *name;
    std::string bytes;
    const char *message;
};

class RefusedFileTest : public ProgramFileTest,
                        public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, ShowsTheReadersMessageOnce)
{
    EXPECT_FALSE(load(GetParam().bytes));
    // Stops the test unless exactly one box was shown, which also guards the index 0 used below.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].text, GetParam().message);
    EXPECT_EQ(messages.shown()[0].caption, "DI Vevo Zedaradir Adozivoz");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Information);
}

// Announces two tools, so the reader expects two tool lines after it. MissingTool supplies one,
// and the grid record then stands where the second tool should be.
const std::string kGoodHeader2 =
    "(  Material 1  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
    "0.000000,0.000000,20.000000  Num tools 2\n";

// The message tells how far the reader got: header, tools, or the kind of CAD record. Short
// records lack numbers, for example five of the six coordinates of a line. A bad point, an unknown
// record and a missing end record share one message. 1e999 and 1e400 are well-formed numbers
// beyond the range of a double, about 1.8e308, and are refused just as nan and inf are. Files with
// lone carriage returns get their own message, whether or not they hold a header.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedFileTest,
    ::testing::Values(
        RefusedCase{"PlainGCode", "N10 G01 X5\nM30\n", "This file is not an NC PROGRAM"},
        RefusedCase{"Empty", "", "This file is not an NC PROGRAM"},
        RefusedCase{"MissingTool",
                    kGoodHeader2 + "(  Tool 0 : Type 1  Diameter 6.000000  Length Offset 1.0\n" +
                        "( G 2.0\n( E\n",
                    "Error in tool definitions of NC PROGRAM"},
        RefusedCase{"GridWithoutNumber", std::string(kHeader) + "( G x\n( E\n",
                    "Error in CAD grid data."},
        RefusedCase{"ShortLine", std::string(kHeader) + "( L 1 2 3 4 5\n( E\n",
                    "Error in CAD line data."},
        RefusedCase{"ShortArc", std::string(kHeader) + "( A 1 2 3\n( E\n",
                    "Error in CAD arc data."},
        RefusedCase{"ShortPoint", std::string(kHeader) + "( P 1 2\n( E\n",
                    "Error in the CAD data."},
        RefusedCase{"UnknownRecord", std::string(kHeader) + "( Q 1\n( E\n",
                    "Error in the CAD data."},
        RefusedCase{"NoEndRecord", std::string(kHeader) + "( G 2.0\n", "Error in the CAD data."},
        // Numbers no drawing or mill can hold: the record counts as damaged.
        RefusedCase{"StockNotANumber",
                    "(  Material 1  Length nan  Width 80 Height 20  Origin 0,0,20  Num tools 0\n"
                    "( E\n",
                    "This file is not an NC PROGRAM"},
        RefusedCase{"InfiniteToolDiameter",
                    kGoodHeader2 + "(  Tool 0 : Type 1  Diameter inf  Length Offset 1.0\n" +
                        "(  Tool 1 : Type 1  Diameter 6.0  Length Offset 1.0\n( E\n",
                    "Error in tool definitions of NC PROGRAM"},
        RefusedCase{"GridOutOfRange", std::string(kHeader) + "( G 1e999\n( E\n",
                    "Error in CAD grid data."},
        RefusedCase{"LineNotANumber", std::string(kHeader) + "( L 1 2 3 nan 5 6\n( E\n",
                    "Error in CAD line data."},
        RefusedCase{"ArcInfiniteRadius", std::string(kHeader) + "( A 1 2 3 -inf 0 1\n( E\n",
                    "Error in CAD arc data."},
        RefusedCase{"PointOutOfRange", std::string(kHeader) + "( P 1 2 1e400\n( E\n",
                    "Error in the CAD data."},
        RefusedCase{"CodeWithoutEnd", std::string(kHeader) + "G01 X5\n", "Error in the CAD data."},
        RefusedCase{"ReturnOnlyLineEnds",
                    "(  Material 0  Length 80.000000  Width 80.000000 Height 20.000000  Origin "
                    "0.000000,0.000000,20.000000  Num tools 0\r( G 2.0\r( E\rN10 G01\rM30\r",
                    kReturnOnlyLineEnds},
        RefusedCase{"ReturnOnlyPlainCode", "N10 G01 X5\rM30\r", kReturnOnlyLineEnds}),
    [](const auto &testInfo) { return testInfo.param.name; });

// All three announced tool lines are consumed, but slots 9 and -1 lie outside the table and are
// dropped without failing the load. Slot 5 is filled beforehand and not listed in the file, so it
// shows that the reader changes only the slots it finds. The header here has single spaces and
// whole numbers, so the reader must not insist on the writer's exact layout.
TEST_F(ProgramFileTest, ToolLinesOutsideTheTableAreIgnoredAndOthersKept)
{
    program.toolTable()[5] = {ToolType::Bore, 8.0, 2.0};
    ASSERT_TRUE(load("(  Material 0  Length 1 Width 2 Height 3 Origin 4,5,6 Num tools 3\n"
                     "(  Tool 9 : Type 1  Diameter 6.0  Length Offset 1.0\n"
                     "(  Tool -1 : Type 1  Diameter 6.0  Length Offset 1.0\n"
                     "(  Tool 1 : Type 4  Diameter 2.5  Length Offset 3.5\n"
                     "( E\n"));
    EXPECT_EQ(program.toolTable()[1].type, ToolType::Radius);
    EXPECT_EQ(program.toolTable()[1].diameter, 2.5);
    EXPECT_EQ(program.toolTable()[1].lengthOffset, 3.5);
    EXPECT_EQ(program.toolTable()[5].type, ToolType::Bore) << "not listed, kept";
    EXPECT_EQ(program.toolTable()[0].type, ToolType::NotUsed);
    EXPECT_EQ(program.header().stockLength, 1.0);
    EXPECT_EQ(program.header().stockWidth, 2.0);
    EXPECT_EQ(program.header().originZ, 6.0);
}

// The code words are laid out in columns of eight, so N10 is followed by five spaces before G01. A
// carriage return left on a line would show up in these comparisons.
TEST_F(ProgramFileTest, CarriageReturnLineEndsLeaveNoStrayCharacters)
{
    ASSERT_TRUE(load(std::string(kHeader) + "( G 2.0\r\n( E\r\n\r\nN10 G01\r\nM30\r\n"));
    ASSERT_EQ(program.lineCount(), 2) << "blank lines right after the end record are skipped";
    EXPECT_EQ(program.line(0), "N10     G01");
    EXPECT_EQ(program.line(1), "M30");
}

struct FixedPointCase {
    const char *name;
    std::string code; // what follows the end-of-CAD record
    std::vector<std::string> lines;
};

// GoogleTest finds this function through the type's namespace and uses it to describe a failing
// case. Without it the struct would be printed as raw bytes.
void PrintTo(const FixedPointCase &fixedPoint, std::ostream *out)
{
    *out << fixedPoint.name;
}

class SaveThenOpenTest : public ProgramFileTest,
                         public ::testing::WithParamInterface<FixedPointCase> {};

// What a file reads as is what its saved copy reads as: a second save writes the bytes of the
// first, so opening and saving a program never changes it a little more each time.
TEST_P(SaveThenOpenTest, SecondSaveWritesTheBytesOfTheFirst)
{
    ASSERT_TRUE(load(std::string(kHeader) + "( E\n" + GetParam().code));
    std::vector<std::string> lines;
    for (int i = 0; i < program.lineCount(); ++i)
        lines.push_back(program.line(i));
    EXPECT_EQ(lines, GetParam().lines);
    const std::string first = save();
    // Empties the program so that the second load cannot lean on what the first one left behind.
    program.reset();
    ASSERT_TRUE(load(first));
    EXPECT_EQ(save(), first);
}

using namespace std::string_literals;
// The s suffix keeps the characters after an embedded NUL, which a plain literal turned into a
// string would lose. A physical line ends at its NUL: in FirstLineEmptiedByNul the first line
// becomes blank and is skipped like other blank lines after the end record, while the blank line
// after N10 G01 is kept.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SaveThenOpenTest,
    ::testing::Values(
        FixedPointCase{
            "TwoReturnsBeforeTheLineFeed", "N10 G01\r\r\nM30\r\r\n", {"N10     G01", "M30"}},
        FixedPointCase{"ReturnThenNul", "N10 G01\r\0junk\nM30\n"s, {"N10     G01", "M30"}},
        FixedPointCase{"ReturnBlankReturn", "N10 G01\r \r\nM30\n", {"N10     G01", "M30"}},
        FixedPointCase{
            "FirstLineEmptiedByNul", "\0N5\nN10 G01\n\nM30\n"s, {"N10     G01", "", "M30"}},
        FixedPointCase{
            "FirstLineLedByTabAfterNul", "\0\n\tN10 G01\nM30\n"s, {"N10     G01", "M30"}}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A program line takes at most 119 characters, so 150 digits become 119 and 31. The blank line
// here follows code and therefore stays, unlike one right after the end record.
TEST_F(ProgramFileTest, LongPhysicalLineBecomesSeveralProgramLines)
{
    std::string digits(150, '1');
    ASSERT_TRUE(load(std::string(kHeader) + "( E\n" + digits + "\n\nM30\n"));
    ASSERT_EQ(program.lineCount(), 4);
    EXPECT_EQ(program.line(0), std::string(119, '1'));
    EXPECT_EQ(program.line(1), std::string(31, '1'));
    EXPECT_EQ(program.line(2), "") << "an empty code line stays an empty line";
    EXPECT_EQ(program.line(3), "M30");
}

// The boundary case: the line feed after 119 characters must not produce an extra empty line.
TEST_F(ProgramFileTest, LineOfExactlyTheBufferLengthIsOneLine)
{
    std::string digits(119, '2');
    ASSERT_TRUE(load(std::string(kHeader) + "( E\n" + digits + "\nM30\n"));
    ASSERT_EQ(program.lineCount(), 2);
    EXPECT_EQ(program.line(0), digits);
    EXPECT_EQ(program.line(1), "M30");
}

// Twenty words at eight columns each need 160 columns, more than the 119 a line can hold. The 40
// characters are then stored without layout, so no code is cut off.
TEST_F(ProgramFileTest, LineThatLayoutWouldLengthenIsKeptAsRead)
{
    std::string words;
    for (int i = 0; i < 20; ++i)
        words += "X1"; // laid out it would need 160 columns
    ASSERT_TRUE(load(std::string(kHeader) + "( E\n" + words + "\n"));
    ASSERT_EQ(program.lineCount(), 1);
    EXPECT_EQ(program.line(0), words);
}

struct UnitsCase {
    const char *name;
    const char *code;
    Units before;
    Units after;
    int decimals;
};

class UnitsTest : public ProgramFileTest, public ::testing::WithParamInterface<UnitsCase> {};

// The reader only finds the units; opening the file shows them on the status panel.
TEST_P(UnitsTest, FirstDecidingLineSetsTheUnits)
{
    testing::FakeStatus status;
    testing::ViewedDocument viewed(program);
    // The panel has to be attached before the file is opened, because it is the opening that
    // reports the units to it.
    viewed.windows().statusPanel = &status;
    program.setUnits(GetParam().before);
    const std::string path =
        dir.write("units.ncm", std::string(kHeader) + "( E\n" + GetParam().code);
    ASSERT_TRUE(program.openProgramFile(path, "units.ncm"));
    EXPECT_EQ(program.units(), GetParam().after);
    EXPECT_EQ(status.decimals, GetParam().decimals);
    // A case with -1 decimals expects a panel that was told nothing, so its units must read -1 as
    // well.
    EXPECT_EQ(status.shownUnits, GetParam().decimals < 0 ? -1 : static_cast<int>(GetParam().after));
}

// G70 means inches with three decimals, G71 millimetres with two. The first line holding either
// one decides, so G71 followed by G70 on the next line gives millimetres. Within one line G70 wins
// even when it stands second, and it counts inside a comment too. Code with neither keeps the
// units set before and leaves the panel alone.
INSTANTIATE_TEST_SUITE_P(
    Code, UnitsTest,
    ::testing::Values(
        UnitsCase{"InchesInComment", "N10 (G70 HERE)\nG71\n", Units::Millimetres, Units::Inches, 3},
        UnitsCase{"Millimetres", "G71\nG70\n", Units::Inches, Units::Millimetres, 2},
        UnitsCase{"G70FirstWithinALine", "G71 G70\n", Units::Millimetres, Units::Inches, 3},
        UnitsCase{"NeitherKeepsInches", "G01 X1\n", Units::Inches, Units::Inches, -1},
        UnitsCase{"NeitherKeepsMillimetres", "G01 X1\n", Units::Millimetres, Units::Millimetres,
                  -1}),
    [](const auto &testInfo) { return testInfo.param.name; });

TEST_F(ProgramFileTest, MoreThanTwoThousandLinesLoadCompletely)
{
    std::string code;
    for (int i = 0; i < 4500; ++i)
        code += "N" + std::to_string(i) + "\n";
    ASSERT_TRUE(load(std::string(kHeader) + "( E\n" + code));
    ASSERT_EQ(program.lineCount(), 4500);
    EXPECT_EQ(program.line(4499), "N4499");
    // Pins how the line storage grows, so a different growth step fails here even if all 4500
    // lines arrive.
    EXPECT_EQ(program.lineCapacity(), 6000);
}

TEST_F(ProgramFileTest, AFailedWriteIsReported)
{
    program.appendLine("M30");
    // On Linux this device opens normally but fails each write as if the disk were full. The
    // program is small enough to fit in stdio's buffer, so the error appears only on a flush;
    // writeProgram must therefore flush before it reports its result.
    std::FILE *full = std::fopen("/dev/full", "wb");
    if (!full)
        GTEST_SKIP() << "no /dev/full here";
    EXPECT_FALSE(writeProgram(program, full));
    std::fclose(full);
    ASSERT_EQ(messages.texts(),
              std::vector<std::string>{"Disk Full/Disk IO Error - Program not saved correctly"});
}

} // namespace
} // namespace ruvize
