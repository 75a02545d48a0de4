/*
 * Checks a panel of ten text rows against a fake canvas that logs what is written to it. The tests
 * set values through the panel and read them back in two ways: rowText gives the text the panel
 * holds, the canvas log gives the place, colour and order of the drawn texts. Drawing is delayed,
 * so a setter leaves the log as it was, and a test must call refresh or raster before it looks
 * there. Rows are told apart by height: a row's text lies 6 pixels below its rowTop.
 */
#include "ui/canvas/status_panel.h"

#include "settings/settings.h"
#include "support/fake_canvas.h"
#include "ui/shell/system_colours.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ruvize {
namespace {

// The panel's host: a fake canvas that records what is written where.
struct PanelHost {
    testing::FakeWindowHost host{StatusPanel::kWidth, StatusPanel::kHeight};
    Settings settings;
    // The latest text written at each height, and its colour.
    std::map<int, std::string> latest() const
    {
        std::map<int, std::string> texts;
        for (const auto &t : host_().texts)
            texts[t.y] = t.text;
        return texts;
    }
    // The log is read to its end, so the last text written at y decides the colour; with no text
    // at that height the result is 0.
    Pixel colourAt(int y) const
    {
        Pixel colour = 0;
        for (const auto &t : host_().texts)
            if (t.y == y)
                colour = t.colour;
        return colour;
    }
    const testing::FakeCanvas &host_() const
    {
        return const_cast<testing::FakeWindowHost &>(host).fake();
    }
};

std::vector<std::string> rowsOf(const StatusPanel &panel)
{
    std::vector<std::string> rows;
    for (int row = 0; row < StatusPanel::kRows; ++row)
        rows.push_back(panel.rowText(row));
    return rows;
}

TEST(StatusPanel, ANewPanelShowsTheInitialValuesInTheProgramsUnits)
{
    PanelHost mmHost;
    PanelHost inchHost;
    // The last argument picks inches: the same zero feed reads F0.00 with false and F0.000 with
    // true.
    StatusPanel mm(mmHost.host, mmHost.settings, false);
    EXPECT_EQ(rowsOf(mm), (std::vector<std::string>{"HALTED", "S0", "F0.00", "Per Min", "MM",
                                                    "Absolute", "T01", "X0.00", "Y0.00", "Z0.00"}));
    StatusPanel inch(inchHost.host, inchHost.settings, true);
    EXPECT_EQ(inch.rowText(2), "F0.000");
    EXPECT_EQ(inch.rowText(7), "X0.000");
}

TEST(StatusPanel, SettersRedrawTheirRowAndARepaintKeepsTheValues)
{
    PanelHost text;
    StatusPanel panel(text.host, text.settings, false);
    EXPECT_EQ(text.latest().size(), 10u);
    EXPECT_EQ(text.latest().at(StatusPanel::rowTop(0) + 6), "HALTED");
    EXPECT_EQ(text.colourAt(6), pixelOf(colourOf(8, ColourSet::Windows)));
    EXPECT_EQ(text.colourAt(StatusPanel::rowTop(9) + 6), kBlackPixel);
    for (const auto &t : text.host.fake().texts)
        EXPECT_EQ(t.x, 8);
    EXPECT_EQ(text.host.fake().font(), (FontRequest{"Arial", 15, false}));

    panel.showY(12.5);
    panel.showUnits(Units::Inches);
    panel.showDistanceMode(DistanceMode::Incremental);
    panel.showFeedMode(FeedMode::PerRevolution);
    panel.showRunState(2);
    panel.showSpindleSpeed(1200);
    panel.showFeed(150);
    // Emptying the log first means that the ten rows counted below come from refresh, not from the
    // constructor.
    text.host.fake().texts.clear();
    panel.refresh();
    const std::map<int, std::string> latest = text.latest();
    EXPECT_EQ(latest.size(), 10u);
    EXPECT_EQ(latest.at(174 + 6), "Y12.50");
    EXPECT_EQ(latest.at(87 + 6), "Inches");
    EXPECT_EQ(latest.at(107 + 6), "Incremental");
    EXPECT_EQ(latest.at(67 + 6), "Per Rev");
    EXPECT_EQ(latest.at(0 + 6), "RUNNING");
    EXPECT_EQ(latest.at(27 + 6), "S1200");
    // The feed keeps two decimals although the unit row was switched to inches before it:
    // showUnits leaves the number format alone.
    EXPECT_EQ(latest.at(47 + 6), "F150.00");
}

// A run sets the position at every move; the text is drawn only when the picture is taken to
// be shown, and the picture is the one the final values give.
TEST(StatusPanel, ChangesAreDrawnWhenThePictureIsShownNotAtEverySetter)
{
    PanelHost busy;
    StatusPanel panel(busy.host, busy.settings, false);
    busy.host.fake().texts.clear();
    const int flushesBefore = busy.host.fake().flushes;
    // The last pass, i = 1000, leaves X at 1000 * 0.5 = 500 and Y at -1000 * 0.25 = -250; the
    // values of the passes before it must not reach the log.
    for (int i = 0; i <= 1000; ++i) {
        panel.showX(i * 0.5);
        panel.showY(-i * 0.25);
        panel.showZ(3.0); // the same text every time
    }
    EXPECT_TRUE(busy.host.fake().texts.empty()) << "no text drawn before the picture is shown";
    EXPECT_EQ(busy.host.fake().flushes - flushesBefore, 1) << "one request to show it again";

    // Calling raster() draws the pending rows, so the log has to be read after this line; it then
    // holds one text for each changed row.
    const std::vector<Pixel> shown(
        panel.raster().data(), panel.raster().data() + StatusPanel::kWidth * StatusPanel::kHeight);
    std::vector<std::string> drawn;
    for (const auto &t : busy.host.fake().texts)
        drawn.push_back(t.text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"X500.00", "Y-250.00", "Z3.00"}));

    // A second panel that gets just the end values serves as the reference; comparing all pixels
    // would also find remains of values that were skipped.
    PanelHost direct;
    StatusPanel reference(direct.host, direct.settings, false);
    reference.showX(500.0);
    reference.showY(-250.0);
    reference.showZ(3.0);
    const Raster &expected = reference.raster();
    EXPECT_EQ(shown, std::vector<Pixel>(expected.data(),
                                        expected.data() + expected.width() * expected.height()));
}

TEST(StatusPanel, RowsSitAtTheirBoxesAndFormatTheirValues)
{
    // The step is 20 pixels, except for 27 between rows 0 and 1 and between rows 6 and 7.
    const std::vector<int> tops{0, 27, 47, 67, 87, 107, 127, 154, 174, 194};
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(StatusPanel::rowTop(row), tops[static_cast<std::size_t>(row)]);

    PanelHost host;
    StatusPanel panel(host.host, host.settings, false);
    panel.showTool(3);
    EXPECT_EQ(panel.rowText(6), "T03");
    panel.showTool(12);
    EXPECT_EQ(panel.rowText(6), "T12");
    panel.showRunState(1);
    EXPECT_EQ(panel.rowText(0), "PAUSED");
    panel.setDecimals(3);
    panel.showX(1.0);
    panel.showZ(-0.25);
    EXPECT_EQ(panel.rowText(7), "X1.000");
    EXPECT_EQ(panel.rowText(9), "Z-0.250");
}

TEST(StatusPanel, PaintsSunkenBoxesAndSeparators)
{
    PanelHost host;
    StatusPanel panel(host.host, host.settings, false);
    const Raster &raster = panel.raster();
    EXPECT_EQ(raster.pixel(0, 0), kBlackPixel);
    EXPECT_EQ(raster.pixel(82, 220), kBlackPixel);
    // Row 1 starts at 27; a dark edge 6 pixels down, a light edge 20 down and grey between them
    // make its box look sunken.
    EXPECT_EQ(raster.pixel(40, 27 + 6), pixelOf(128, 128, 128)); // box top: shadow
    EXPECT_EQ(raster.pixel(40, 27 + 20), kWhitePixel);           // box bottom: white
    EXPECT_EQ(raster.pixel(40, 27 + 12), pixelOf(192, 192, 192));
    EXPECT_EQ(raster.pixel(40, 153), pixelOf(128, 128, 128));
    EXPECT_EQ(raster.pixel(40, 154), kWhitePixel);
}

} // namespace
} // namespace ruvize
