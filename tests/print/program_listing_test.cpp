/*
 * Prints program listings on a recording device and checks the logged texts: their place, font,
 * page and order, and whether the document was ended or aborted. The tests fill the program or
 * script the environment first, then call print(), which installs a fresh device, begins a job and
 * hands it to printListing. The log belongs to the fixture, so it can still be searched when the
 * job is gone. Tests that need a failing printer or none at all drive a PrintJob themselves.
 */
#include "document/nc_program.h"
#include "print/program_listing.h"
#include "recording_print_device.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ruvize {
namespace {

using testing::RecordingPrintDevice;
using testing::ScriptedMessageBoxes;
using testing::ScriptedPrintEnvironment;
using testing::TempDir;
using Text = RecordingPrintDevice::Text;

// Device figures: 10 pixels per millimetre, so the left margin is at 200 and the bottom
// limit 100 pixels above the page's foot; the body and code fonts are 11 points at 254 dots
// per inch, 39 pixels, in a 46-pixel cell.
constexpr int kLeft = 200;
// 11 * 254 / 72 is 38.8, rounded to 39.
constexpr int kBodyPixels = 39;

class ListingTest : public ::testing::Test {
protected:
    ListingTest() : program(messages, dir.path()) {}

    // Prints on a recording printer of the given page height.
    PrintOutcome print(int pageHeight = 2970)
    {
        auto device = std::make_unique<RecordingPrintDevice>(log, 2100, pageHeight);
        device_ = device.get();
        environment.printer = std::move(device);
        PrintJob job(environment);
        if (!job.begin(listingDocumentName(program)))
            return {};
        return printListing(job, program);
    }

    // Line i gets block number i * 10, so the first is "N10 G01 X1".
    void addLines(int count)
    {
        for (int i = 1; i <= count; ++i)
            program.appendLine("N" + std::to_string(i * 10) + " G01 X" + std::to_string(i));
    }

    // Returns the first text that matches exactly, or null. The pointer leads into the log, so it
    // must not be kept across another print.
    const Text *find(const std::string &text) const
    {
        for (const Text &t : log.texts)
            if (t.text == text)
                return &t;
        return nullptr;
    }
    // Everything written at one horizontal position, in the order of printing; this reads a tab
    // stop as a column.
    std::vector<std::string> textsAt(int x) const
    {
        std::vector<std::string> found;
        for (const Text &t : log.texts)
            if (t.x == x)
                found.push_back(t.text);
        return found;
    }
    std::vector<Text> pageNumbers() const
    {
        std::vector<Text> found;
        for (const Text &t : log.texts)
            if (t.text.rfind("Page ", 0) == 0)
                found.push_back(t);
        return found;
    }

    // The constructor hands dir and messages to the program, so both must be declared before it.
    // The log stands before the environment for a like reason: the environment owns the device
    // that writes to it and has to go first.
    TempDir dir;
    ScriptedMessageBoxes messages;
    NcProgram program;
    RecordingPrintDevice::Log log;
    ScriptedPrintEnvironment environment;
    RecordingPrintDevice *device_ = nullptr;
};

TEST_F(ListingTest, NewProgramPrintsHeaderLabelsAndValuesOnTheirTabStops)
{
    program.appendLine("N10 G71");
    program.appendLine("N20 M02");
    EXPECT_EQ(print().kind, PrintOutcome::Kind::Printed);
    EXPECT_TRUE(log.ended);
    EXPECT_FALSE(log.aborted);
    EXPECT_EQ(log.documentName, "RU Vize - Untitled");

    const Text *title = find("RU Vize Program Listing");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->font.bold);
    // Centred between the margins: 1700 wide, 23 characters of 18-point (64-pixel) text.
    EXPECT_EQ(title->x, kLeft + (1700 - 23 * 32) / 2);
    // The top margin: 20 millimetres at 10 pixels each.
    EXPECT_EQ(title->y, 200);

    // A program never saved has no file name: nothing is written on the subtitle line.
    EXPECT_TRUE(std::none_of(log.texts.begin(), log.texts.end(),
                             [](const Text &t) { return t.font.italic; }));

    // Labels 50 mm and values 80 mm from the left margin.
    EXPECT_EQ(textsAt(kLeft + 500),
              (std::vector<std::string>{"Units", "Material", "Stock Length", "Stock Width",
                                        "Stock Height", "X Origin", "Y Origin", "Z Origin"}));
    // The values stand in the order of the labels above, so the stock of a new program is 80 by 80
    // by 20 and its Z origin is 20.
    EXPECT_EQ(textsAt(kLeft + 800),
              (std::vector<std::string>{"MM", "Mild steel", "80.000", "80.000", "20.000", "0.000",
                                        "0.000", "20.000"}));
    ASSERT_NE(find("Number of tools 0"), nullptr);
    EXPECT_EQ(find("TOOLS")->font.heightKind, PrintFont::Height::Cell);
    EXPECT_EQ(find("TOOLS")->font.pixelHeight, 40 * 7 / 5);

    // The code lines start at the left margin in Courier New, one line apart, below the
    // "NC Program Code" heading.
    const Text *first = find("N10 G71");
    const Text *second = find("N20 M02");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->x, kLeft);
    EXPECT_EQ(first->font.family, "Courier New");
    // 39 + 39 / 5 is 46 in whole numbers, one cell, so the lines follow each other without a gap.
    EXPECT_EQ(second->y - first->y, kBodyPixels + kBodyPixels / 5);
    EXPECT_GT(first->y, find("NC Program Code")->y);
    EXPECT_TRUE(pageNumbers().empty()) << "a one-page listing carries no page number";
}

TEST_F(ListingTest, InchProgramPrintsConvertedLengthsWithFourDecimals)
{
    program.setUnits(Units::Inches);
    // The header keeps millimetres even when the units are inches; the listing converts, and 25.4
    // comes out as 1.0000.
    program.header().stockLength = 25.4;
    // Slot 2 is listed as tool "03", since printed numbers start at 1. Its 6.35 and 12.7
    // millimetres become 0.2500 and 0.5000 inches.
    program.toolTable()[2] = {ToolType::Drill, 6.35, 12.7};
    print();
    EXPECT_EQ(textsAt(kLeft + 800)[0], "INCHES");
    // Element 2 is the stock length, after the units and the material.
    EXPECT_EQ(textsAt(kLeft + 800)[2], "1.0000");
    ASSERT_NE(find("Number of tools 1"), nullptr);
    for (const char *expected :
         {"Tool Index", "03", "Tool Type", "Tool Diameter", "0.2500", "Tool Z offset", "0.5000"})
        EXPECT_NE(find(expected), nullptr) << expected;
}

TEST_F(ListingTest, ToolBlockIsNeverSplitAcrossPages)
{
    for (int i = 0; i < ToolTable::kToolCount; ++i)
        program.toolTable()[i] = {ToolType::End, 2.0 + i, 0.0};
    // A short page: the tool blocks cannot all fit on the first one.
    print(1500);
    // On a single page the check below could not fail, so a page break is required first.
    ASSERT_GE(log.pages, 2);
    int blocksSeen = 0;
    for (std::size_t i = 0; i < log.texts.size(); ++i) {
        if (log.texts[i].text != "Tool Index")
            continue;
        ++blocksSeen;
        const int page = log.texts[i].page;
        const std::set<std::string> labels{"Tool Type", "Tool Diameter", "Tool Z offset"};
        for (std::size_t j = i + 1; j < log.texts.size() && j < i + 12; ++j) {
            if (labels.count(log.texts[j].text)) {
                EXPECT_EQ(log.texts[j].page, page) << "block " << blocksSeen << " split";
            }
        }
    }
    // Also proves that the loop met every block; had the label not been found, the page check
    // would have passed without looking at anything.
    EXPECT_EQ(blocksSeen, ToolTable::kToolCount);
}

TEST_F(ListingTest, LongListingCarriesItsPageNumbersCentredAtTheFoot)
{
    // Each page holds about 57 code lines; 120 lines after the header make three pages.
    addLines(120);
    print();
    ASSERT_EQ(log.pages, 3);
    // A set sorts by page, so it does not matter when during a page its number is written.
    std::set<std::pair<int, std::string>> numbered;
    for (const Text &t : pageNumbers()) {
        numbered.insert({t.page, t.text});
        // "Page 1" has 6 characters of 39 / 2 = 19 pixels, 114 in all, which puts it at (2100 -
        // 114) / 2 = 993.
        EXPECT_EQ(t.x, (2100 - static_cast<int>(t.text.size()) * (kBodyPixels / 2)) / 2);
        // One 46-pixel line above the lower edge, at 2924, inside the bottom margin where no code
        // is printed.
        EXPECT_EQ(t.y, 2970 - (kBodyPixels + kBodyPixels / 5));
    }
    EXPECT_EQ(numbered,
              (std::set<std::pair<int, std::string>>{{1, "Page 1"}, {2, "Page 2"}, {3, "Page 3"}}));
    // Every program line is printed, in order.
    std::vector<std::string> code;
    // The font picks out the code lines; the count of 120 below shows that no heading or page
    // number shares it.
    for (const Text &t : log.texts)
        if (t.font.family == "Courier New")
            code.push_back(t.text);
    ASSERT_EQ(code.size(), 120u);
    EXPECT_EQ(code.front(), "N10 G01 X1");
    EXPECT_EQ(code.back(), "N1200 G01 X120");
}

TEST_F(ListingTest, CancelWhileCodePrintsAbortsTheDocument)
{
    addLines(200);
    environment.pressCancelAtDispatch = 40; // past the header, inside the code lines
    EXPECT_EQ(print().kind, PrintOutcome::Kind::Cancelled);
    EXPECT_TRUE(log.aborted);
    EXPECT_FALSE(log.ended);
    EXPECT_FALSE(environment.cancelDialogShown) << "the cancel dialog is closed";
    // The bound leaves room for a few dispatches after the press at 40 but is far below what 200
    // lines would take.
    EXPECT_LT(environment.dispatches, 45) << "no line is written after Cancel";
}

TEST_F(ListingTest, PrintDialogNotConfirmedPrintsNothing)
{
    PrintJob job(environment); // no printer: the dialog was cancelled
    EXPECT_FALSE(job.begin("RU Vize - Untitled"));
    // Writing after a refused begin() must do no harm, and end() must still report that nothing
    // was started.
    job.writeText("N10 G71", 1, TextAlignment::Left);
    EXPECT_EQ(job.end().kind, PrintOutcome::Kind::NotStarted);
    EXPECT_FALSE(environment.cancelDialogShown);
}

TEST_F(ListingTest, PrinterErrorIsReportedAndTheDocumentAborted)
{
    addLines(120);
    auto device = std::make_unique<RecordingPrintDevice>(log);
    // Has to be set before the device moves into the environment, which is why this test does not
    // use print().
    device->failAtPage = 1;
    environment.printer = std::move(device);
    PrintJob job(environment);
    ASSERT_TRUE(job.begin("RU Vize - Untitled"));
    const PrintOutcome outcome = printListing(job, program);
    EXPECT_EQ(outcome.kind, PrintOutcome::Kind::Failed);
    EXPECT_EQ(outcome.error, "the printer went away");
    EXPECT_TRUE(log.aborted);
    EXPECT_FALSE(log.ended);
}

TEST_F(ListingTest, SavedProgramIsSpooledAndTitledUnderItsFileName)
{
    const std::string path = (dir.path() / "bracket.ncm").string();
    program.appendLine("N10 G71");
    program.setFile(path, "bracket.ncm");
    ASSERT_TRUE(program.saveProgram().saved());
    print();
    EXPECT_EQ(log.documentName, "RU Vize - bracket.ncm");
    // The file name is the subtitle, and its italic font is what the test of an unsaved program
    // looks for to show that the line is empty.
    const Text *subtitle = find("bracket.ncm");
    ASSERT_NE(subtitle, nullptr);
    EXPECT_TRUE(subtitle->font.italic);
}

} // namespace
} // namespace ruvize
