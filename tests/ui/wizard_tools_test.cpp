#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "ui/commands/wizard_tools.h"
#include "ui/shell/system_colours.h"

#include "drawing_harness.h"

#include <gtest/gtest.h>

#include <numbers>

namespace ruvize {
namespace {

using testing::FakeDialogWindow;
using Lines = std::vector<std::string>;

// An editor that keeps only its caret, which the document moves to each inserted line.
class CaretEditor final : public EditorView {
public:
    int caretLine() const override { return line; }
    void setCaretLine(int value) override { line = value; }
    void setCaret(int value, int) override { line = value; }
    void redrawLine(int) override {}
    bool editing() const override { return false; }
    void deferPainting(bool) override {}
    void refresh() override {}
    int line = -1;
};

class WizardToolsTest : public ::testing::Test, public testing::DrawingHarness {
protected:
    WizardToolsTest() { application.documentViews().windows().editor = &editor; }
    ~WizardToolsTest() override { application.documentViews().windows().editor = nullptr; }

    void run(void (WizardTools::*command)())
    {
        application.postCommand([this, command] { (wizards.*command)(); });
        application.runPendingCommand();
    }
    // A position the clicks snap to exactly.
    void mark(double x, double y, double z = 0.0)
    {
        program.addEntity(std::make_unique<CadPoint>(x, y, z));
    }
    CadEntity &line(Point3 a, Point3 b)
    {
        program.addEntity(std::make_unique<CadLine>(a, b));
        return *program.entityAt(program.entityCount() - 1);
    }
    // The program's lines as inserted, without the sequence numbers and the layout.
    Lines texts() const
    {
        Lines all;
        for (int i = 0; i < program.lineCount(); ++i) {
            const std::string &stored = program.line(i);
            const std::size_t comment = std::min(stored.find('('), stored.size());
            std::string compact;
            for (char c : stored.substr(0, comment))
                if (c != ' ')
                    compact += c;
            compact += stored.substr(comment);
            const std::size_t words = compact.find_first_not_of("N0123456789");
            all.push_back(compact.substr(words));
        }
        return all;
    }
    void typeFeed(double value)
    {
        dialogs.whenOpened([value](FakeDialogWindow &w) {
            w.type(100, std::to_string(value));
            w.click(kOkId);
        });
        run(&WizardTools::feed);
    }

    CaretEditor editor;
    WizardTools wizards{context};
};

TEST_F(WizardToolsTest, InitializeInsertsItsFiveLinesNumberedBelowTheCaret)
{
    program.toolTable()[0].type = ToolType::End;
    typeFeed(100); // stores the shared feed; no point located
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Program initialize G codes");
        EXPECT_EQ(w.controlText(100), "MM");
        EXPECT_EQ(w.controlText(107), "100");
        w.click(kOkId);
    });
    run(&WizardTools::initialize);
    EXPECT_EQ(texts(),
              (Lines{"G90G71G94", "T01M6", "G50X50.00Y50.00Z100.00", "S1000M3", "F100.00"}));
    EXPECT_EQ(program.line(0), "N10     G90     G71     G94");
    EXPECT_EQ(program.line(4).substr(0, 3), "N50");
    // One Undo takes the wizard's lines back, one Redo puts them all in again.
    const Lines inserted = texts();
    program.undo();
    EXPECT_EQ(program.lineCount(), 0);
    program.redo();
    EXPECT_EQ(texts(), inserted);
}

TEST_F(WizardToolsTest, InitializeInInchesConvertsTheOriginAndDefinesAnUnusedTool)
{
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.choose(100, 1);
        EXPECT_EQ(w.controlText(102), "1.9685039");
        EXPECT_EQ(w.controlText(103), "1.9685039");
        EXPECT_EQ(w.controlText(104), "3.9370079");
        w.type(101, "3");
        w.type(107, "4");
        w.click(kOkId);
    });
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.templateName(), "TOOLS_DIALOG");
        w.click(kCancelId); // the lines still follow
    });
    run(&WizardTools::initialize);
    EXPECT_EQ(program.units(), Units::Inches);
    EXPECT_EQ(texts(), (Lines{"G90G70G94", "T03M6", "G50X1.969Y1.969Z3.937", "S1000M3", "F4.000"}));
    // Kept as the program reads the F word it wrote.
    EXPECT_DOUBLE_EQ(wizards.memory().feed, 4 * 25.4);
}

// Units changed back and forth give back the typed numbers, not their rounded conversions.
TEST_F(WizardToolsTest, InitializeUnitsRoundTripGivesBackTheTypedValues)
{
    program.toolTable()[0].type = ToolType::End;
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.choose(100, 1);
        w.choose(100, 0);
        EXPECT_EQ(w.controlText(102), "50");
        EXPECT_EQ(w.controlText(103), "50");
        EXPECT_EQ(w.controlText(104), "100");
        w.choose(100, 1);
        w.type(103, "2"); // typed in inches
        w.choose(100, 0);
        EXPECT_EQ(w.controlText(103), "50.8");
        w.choose(100, 1);
        EXPECT_EQ(w.controlText(102), "1.9685039");
        EXPECT_EQ(w.controlText(103), "2");
        w.choose(100, 0);
        w.click(kOkId);
    });
    run(&WizardTools::initialize);
    EXPECT_EQ(texts().at(2), "G50X50.00Y50.80Z100.00");
}

TEST_F(WizardToolsTest, FeedsTheRunWouldRefuseAreOutOfRange)
{
    dialogs.whenOpened([this](FakeDialogWindow &w) {
        w.type(100, "0.5"); // within 1e-05 to 500, but below what the executor moves at
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(dialogs.messages().texts(), (std::vector<std::string>{"Value out of range"}));
        w.type(100, "250");
        w.click(kOkId);
    });
    mark(10, 20, 5);
    click(10, 20);
    run(&WizardTools::feed);
    EXPECT_EQ(texts(), (Lines{"G01X10.00Y20.00Z5.00F250.00"}));
    // The next wizard with a feed field shows it.
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(101), "250");
        w.click(kCancelId);
    });
    run(&WizardTools::drill);
}

TEST_F(WizardToolsTest, RapidCommentHaltTerminateAndToolChange)
{
    program.setUnits(Units::Inches);
    mark(25.4, 50.8);
    click(25.4, 50.8);
    run(&WizardTools::rapid);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "");
        w.type(100, "SIDE 1");
        w.click(kOkId);
    });
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "SIDE 1");
        w.click(kCancelId);
    });
    run(&WizardTools::comment);
    run(&WizardTools::programmedHalt);
    program.toolTable()[1].type = ToolType::Drill;
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Program tool change");
        w.type(100, "2");
        w.choose(105, 1);
        w.click(kOkId);
    });
    run(&WizardTools::toolChange);
    run(&WizardTools::terminate);
    EXPECT_EQ(texts(),
              (Lines{"G00X1.000Y2.000Z0.000", "(SIDE 1)", "M00", "G52X0.0Y0.0Z0.0", "M5", "T02M6",
                     "G50X1.969Y1.969Z3.937", "S1000M4", "G52X0.0Y0.0Z0.0", "M5", "M2"}));
    EXPECT_EQ(dialogs.opened().size(), 3u); // no Tools dialog for a defined tool
}

TEST_F(WizardToolsTest, EveryUseOfTheCommentWizardStartsEmpty)
{
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.type(100, "SIDE 1");
        w.click(kOkId);
    });
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    run(&WizardTools::comment);
    // OK from habit on the next use inserts an empty comment, never the last one again.
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "");
        w.click(kOkId);
    });
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    run(&WizardTools::comment);
    EXPECT_EQ(texts(), (Lines{"(SIDE 1)", "()"}));
}

// A click on the grid line X 0 from its negative side rounds to zero, which is written, shown
// on the status panel and proposed by the Coordinate entry without a sign.
TEST_F(WizardToolsTest, AZeroCoordinateHasNoSign)
{
    program.setGridVisible(true);
    program.setGridSpacing(2.0);
    click(-0.3, 10);
    then([this] { EXPECT_EQ(canvas().statusPanel().rowText(7), "X0.00"); });
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "0");
        w.click(kCancelId);
    });
    press(Key::Character, '1'); // the Coordinate entry, at the point just located
    run(&WizardTools::rapid);
    EXPECT_EQ(texts(), (Lines{"G00X0.00Y10.00Z0.00"}));
}

TEST_F(WizardToolsTest, WithTheEditorClosedNothingIsInserted)
{
    application.documentViews().windows().editor = nullptr;
    run(&WizardTools::terminate);
    run(&WizardTools::programmedHalt);
    EXPECT_EQ(program.lineCount(), 0);
}

TEST_F(WizardToolsTest, ManualContourReportsMisplacedPicksAndWritesThePasses)
{
    CadEntity &bottom = line({0, 0, 0}, {40, 0, 0});
    CadEntity &right = line({40, 30, 0}, {40, 0, 0});
    line({60, 0, 0}, {70, 0, 0});
    mark(-10, -10);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.caption(), "Program contour");
        w.type(100, "100");
        w.type(101, "-2");
        w.type(102, "-2");
        w.click(kOkId);
    });
    click(-10, -10); // approach
    click(0, 0);     // start of the profile
    click(20, 0);    // bottom
    click(20, 0);    // bottom again: already used
    click(65, 0);    // not touching
    then([&] { EXPECT_TRUE(bottom.marked); });
    click(40, 15); // right
    press(Key::Escape);
    click(-10, -10); // exit
    press(Key::Escape);
    run(&WizardTools::contour);
    EXPECT_EQ(texts(),
              (Lines{"G00X-10.00Y-10.00Z10.00", "G00X0.00Y0.00Z10.00", "G01X0.00Y0.00Z-2.00F100.00",
                     "G01X40.00Y0.00Z-2.00", "G01X40.00Y30.00Z-2.00", "G00X40.00Y30.00Z10.00",
                     "G00X-10.00Y-10.00Z10.00"}));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, "Entity is already used.");
    EXPECT_EQ(messages.shown()[0].caption, "DI Vevo Zedaradir Adozivoz");
    EXPECT_EQ(messages.shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages.shown()[1].text, "Not connected to previous position");
    EXPECT_EQ(messages.shown()[1].caption, "Profile");
    EXPECT_FALSE(bottom.marked || right.marked);
    EXPECT_EQ(pump.prompts.back(), "Locate the rapid enter point");
}

TEST_F(WizardToolsTest, AnEntityUndoneWhileTheContourIsPickedIsLetGo)
{
    line({0, 0, 0}, {40, 0, 0});
    CadEntity &second = line({40, 0, 0}, {40, 30, 0});
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kOkId); });
    click(-10, -10);
    click(0, 0);
    click(20, 0);
    click(40, 15);
    then([this, &second] {
        EXPECT_TRUE(second.marked);
        program.undo(); // takes the second line out of the drawing
    });
    press(Key::Escape); // no exit point: the chain goes
    press(Key::Escape);
    run(&WizardTools::contour);
    EXPECT_EQ(program.lineCount(), 0);
    ASSERT_NE(program.entityAt(0), nullptr);
    EXPECT_FALSE(program.entityAt(0)->marked);
    EXPECT_EQ(program.entityAt(1), nullptr);
}

TEST_F(WizardToolsTest, AutomaticContourAsksAtTheSplitAndCancelEndsTheWizard)
{
    line({0, 0, 0}, {40, 0, 0});
    line({40, 0, 0}, {40, 30, 0});
    line({40, 30, 0}, {0, 0, 0});
    line({0, 0, 0}, {-20, 0, 0}); // a second way on from the start
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.type(101, "-5");
        w.type(102, "-5");
        w.click(106);
        w.click(kOkId);
    });
    // Three lines touch the start; they are offered latest first, round again after the last.
    for (int answer : {kChainNoId, kChainNoId, kOkId})
        dialogs.whenOpened([answer](FakeDialogWindow &w) {
            EXPECT_EQ(w.caption(), "Chain profile");
            w.click(answer);
        });
    click(-10, -10);
    click(0, 0);
    click(50, 40);
    mark(-10, -10);
    mark(50, 40);
    // The second contour: cancelled at the split.
    click(-10, -10);
    click(0, 0);
    dialogs.whenOpened([](FakeDialogWindow &w) { w.click(kCancelId); });
    run(&WizardTools::contour);
    // Back at the start the spur is the only way on, and is followed without asking.
    EXPECT_EQ(texts(),
              (Lines{"G00X-10.00Y-10.00Z10.00", "G00X0.00Y0.00Z10.00", "G01X0.00Y0.00Z-5.00F1.00",
                     "G01X40.00Y0.00Z-5.00", "G01X40.00Y30.00Z-5.00", "G01X0.00Y0.00Z-5.00",
                     "G01X-20.00Y0.00Z-5.00", "G00X-20.00Y0.00Z10.00", "G00X50.00Y40.00Z10.00"}));
    EXPECT_EQ(dialogs.opened().size(), 5u);
    for (int i = 0; i < program.entityCount(); ++i)
        if (CadEntity *e = program.entityAt(i)) {
            EXPECT_FALSE(e->marked);
        }
    EXPECT_TRUE(pump.actions.empty());
}

// The operator answers what the screen shows: each offered way on is drawn marked, and the
// one declined before it unmarked, on the screen before the question.
TEST_F(WizardToolsTest, EveryOfferOfTheChainIsOnTheScreenBeforeTheQuestion)
{
    // Off the rows and columns of the cross-hair, which stands at the start.
    CadEntity &east = line({0, 0, 0}, {40, 20, 0});
    CadEntity &north = line({0, 0, 0}, {-20, 40, 0});
    testing::FakeCanvas &screen = simulation->host.fake();
    const Pixel markedColour = pixelOf(colourOf(1, ColourSet::Windows));
    const Pixel normalColour = pixelOf(colourOf(0, ColourSet::Windows));
    const auto drawnIn = [&](Pixel colour, double x, double y) {
        const ViewPixel at = canvas().projectPoint(x, y, 0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (screen.raster().pixel(at.x + dx, at.y + dy) == colour)
                    return true;
        return false;
    };
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.click(106);
        w.click(kOkId);
    });
    struct Offer {
        const CadEntity *offered;
        bool eastMarked;
        bool northMarked;
    };
    std::vector<Offer> offers;
    for (int answer : {kChainNoId, kChainNoId, kCancelId})
        dialogs.whenOpened([&, answer](FakeDialogWindow &w) {
            EXPECT_TRUE(screen.screenIsCurrent());
            offers.push_back({east.marked ? &east : &north, drawnIn(markedColour, 20, 10),
                              drawnIn(markedColour, -10, 20)});
            w.click(answer);
        });
    click(-10, -10);
    click(0, 0);
    run(&WizardTools::contour);
    ASSERT_EQ(offers.size(), 3u);
    for (const Offer &offer : offers) {
        EXPECT_EQ(offer.eastMarked, offer.offered == &east);
        EXPECT_EQ(offer.northMarked, offer.offered == &north);
    }
    EXPECT_EQ(offers[0].offered, &north); // the latest first
    EXPECT_EQ(offers[1].offered, &east);
    EXPECT_TRUE(screen.screenIsCurrent());
    EXPECT_TRUE(drawnIn(normalColour, 20, 10) && drawnIn(normalColour, -10, 20));
    EXPECT_FALSE(drawnIn(markedColour, 20, 10) || drawnIn(markedColour, -10, 20));
}

// OK on a dialog as it opens is never refused, in either units: at start-up, where the shared
// feed of 1 mm/min is 0.039 inch/min in an inch line, and with values kept from a program in
// the other units at the ends of their ranges.
struct ProposalCase {
    const char *wizard;
    void (WizardTools::*command)();
    Units units;
};

class WizardProposalTest : public WizardToolsTest,
                           public ::testing::WithParamInterface<ProposalCase> {
protected:
    // OK at once, and what came of it: the messages of the fields.
    std::vector<std::string> okAtOnce()
    {
        program.setUnits(GetParam().units);
        bool ended = false;
        dialogs.whenOpened([&ended](FakeDialogWindow &w) {
            w.click(kOkId);
            ended = w.ended();
            if (!ended)
                w.click(kCancelId);
        });
        run(GetParam().command);
        EXPECT_TRUE(ended);
        return dialogs.messages().texts();
    }
};

TEST_P(WizardProposalTest, OkOnTheStartUpValuesIsAccepted)
{
    program.toolTable()[0].type = ToolType::End;
    EXPECT_EQ(okAtOnce(), std::vector<std::string>{});
}

TEST_P(WizardProposalTest, OkOnValuesKeptFromTheOtherUnitsIsAccepted)
{
    program.toolTable()[0].type = ToolType::End;
    // The largest feeds and lengths and the smallest depth per feed cycle that the other units
    // accept, typed there.
    const bool inches = GetParam().units == Units::Inches;
    program.setUnits(inches ? Units::Millimetres : Units::Inches);
    const std::string feed = inches ? "1" : "393";
    const std::string length = inches ? "-1000" : "-900";
    dialogs.whenOpened([&](FakeDialogWindow &w) {
        w.type(100, feed);
        w.click(kOkId);
    });
    run(&WizardTools::feed);
    dialogs.whenOpened([&](FakeDialogWindow &w) {
        for (int id : {101, 102, 104})
            w.type(id, length);
        w.click(kOkId);
    });
    run(&WizardTools::contour);
    dialogs.whenOpened([&](FakeDialogWindow &w) {
        w.type(101, feed);
        w.type(102, length);
        w.click(kOkId);
    });
    run(&WizardTools::pocket);
    dialogs.whenOpened([&](FakeDialogWindow &w) {
        w.choose(100, 1); // G81 takes no third word: its smallest is typed
        w.type(104, inches ? "2" : "0.079");
        w.type(102, length);
        w.type(103, length);
        w.click(kOkId);
    });
    run(&WizardTools::drill);
    ASSERT_EQ(dialogs.messages().texts(), std::vector<std::string>{});
    EXPECT_EQ(okAtOnce(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, WizardProposalTest,
    ::testing::Values(ProposalCase{"Initialize", &WizardTools::initialize, Units::Millimetres},
                      ProposalCase{"Initialize", &WizardTools::initialize, Units::Inches},
                      ProposalCase{"Feed", &WizardTools::feed, Units::Millimetres},
                      ProposalCase{"Feed", &WizardTools::feed, Units::Inches},
                      ProposalCase{"Contour", &WizardTools::contour, Units::Millimetres},
                      ProposalCase{"Contour", &WizardTools::contour, Units::Inches},
                      ProposalCase{"Pocket", &WizardTools::pocket, Units::Millimetres},
                      ProposalCase{"Pocket", &WizardTools::pocket, Units::Inches},
                      ProposalCase{"Drill", &WizardTools::drill, Units::Millimetres},
                      ProposalCase{"Drill", &WizardTools::drill, Units::Inches}),
    [](const ::testing::TestParamInfo<ProposalCase> &testInfo) {
        return std::string(testInfo.param.wizard) +
               (testInfo.param.units == Units::Inches ? "Inches" : "Millimetres");
    });

TEST_F(WizardToolsTest, AnInchDialogProposesTheSmallestFeedTheLineCarries)
{
    program.setUnits(Units::Inches);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "0.04");
        w.click(kCancelId);
    });
    run(&WizardTools::feed);
    EXPECT_EQ(wizards.memory().feed, 1.0) << "a proposal changes nothing kept";
}

TEST_F(WizardToolsTest, PocketsOfEachShape)
{
    typeFeed(100);
    for (auto [x, y] :
         {std::pair{0.0, 0.0}, {40.0, 30.0}, {10.0, 10.0}, {20.0, 10.0}, {30.0, 0.0}, {0.0, 30.0}})
        mark(x, y);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(107), "Rectangular");
        EXPECT_EQ(w.controlText(101), "50");
        w.click(kOkId);
    });
    click(0, 0);
    click(40, 30);
    run(&WizardTools::pocket);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        w.choose(107, 1);
        w.choose(106, 2);
        w.click(kOkId);
    });
    click(10, 10);
    click(20, 10);
    run(&WizardTools::pocket);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(107), "Circular"); // the shape is remembered
        EXPECT_EQ(w.controlText(106), "None");     // compensation is not
        w.choose(107, 2);
        w.click(kOkId);
    });
    click(0, 0);
    click(30, 0);
    click(0, 30);
    run(&WizardTools::pocket);
    EXPECT_EQ(texts(),
              (Lines{"G00X0.00Y0.00Z10.00", "G54X40.00Y30.00Z-20.00D10.00K0.00P50.00F100.00",
                     "G00X20.00Y10.00Z10.00", "G42",
                     "G55X10.00Y10.00Z-20.00D10.00K0.00P50.00F100.00", "G40", "G00X0.00Y0.00Z10.00",
                     "G56X30.00Y0.00Z-20.00I0.00J30.00D10.00K0.00P50.00F100.00"}));
}

TEST_F(WizardToolsTest, PocketRefusesDepthLevelsTheCycleWouldRefuse)
{
    dialogs.whenOpened([this](FakeDialogWindow &w) {
        w.type(103, "1000");
        w.type(104, "-1000");
        w.type(105, "0.1");
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(dialogs.messages().texts(), (std::vector<std::string>{"Value out of range"}));
        EXPECT_EQ(w.focused(), 105);
        w.click(kCancelId);
    });
    run(&WizardTools::pocket);
    EXPECT_DOUBLE_EQ(wizards.memory().pocketInitialDepth, 0); // Cancel keeps what was there
}

TEST_F(WizardToolsTest, DrillWritesTheCycleOnceThenPositions)
{
    typeFeed(100);
    for (double x : {10.0, 20.0, 30.0})
        mark(x, 5);
    dialogs.whenOpened([this](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(204), "Depth per feed cycle");
        w.type(104, "2"); // within 2 to 2000, but a G73 peck needs more than its clearance
        w.click(kOkId);
        EXPECT_FALSE(w.ended());
        EXPECT_EQ(dialogs.messages().texts(), (std::vector<std::string>{"Value out of range"}));
        w.choose(100, 1); // G81 takes no third value: the label stays
        EXPECT_FALSE(w.at(104).enabled);
        EXPECT_FALSE(w.at(1104).enabled);
        EXPECT_EQ(w.controlText(204), "Depth per feed cycle");
        w.choose(100, 4);
        EXPECT_TRUE(w.at(104).enabled);
        EXPECT_EQ(w.controlText(204), "Relief");
        w.choose(100, 2);
        EXPECT_EQ(w.controlText(204), "Dwell period");
        w.type(104, "2.5");
        w.click(kOkId);
    });
    click(10, 5);
    click(20, 5);
    click(30, 5);
    run(&WizardTools::drill);
    EXPECT_EQ(texts(), (Lines{"G82X10.00Y5.00Z-20.00R10.00P2.50F100.00", "X20.00Y5.00Z-20.00",
                              "X30.00Y5.00Z-20.00"}));
    // A new run of the wizard starts with the whole cycle again, at the first code.
    program.setUnits(Units::Inches);
    dialogs.whenOpened([](FakeDialogWindow &w) {
        EXPECT_EQ(w.controlText(100), "Drill G73");
        w.choose(100, 1);
        w.type(101, "10");
        w.click(kOkId);
    });
    click(10, 5);
    run(&WizardTools::drill);
    EXPECT_EQ(texts().back(), "G81X0.394Y0.197Z-0.787R0.394F10.000");
}

TEST_F(WizardToolsTest, ButtonsPostTheWizards)
{
    const std::vector<ToolbarButton> buttons = wizards.buttons();
    ASSERT_EQ(buttons.size(), 10u);
    EXPECT_EQ(buttons[7].caption, "Drill     G73/G76/G81/G82/G83/G84/G85/G86/G89");
    EXPECT_EQ(buttons[5].hint, "Insert linear and circular feed gcodes");
    application.postCommand(buttons[9].command);
    application.runPendingCommand();
    EXPECT_EQ(texts(), (Lines{"M00"}));
    EXPECT_EQ(mainWindow.statusText(), "Select command");
}

} // namespace
} // namespace ruvize
