#include "cad/dxf_reader.h"
#include "tests/wizards/wizard_run.h"
#include "wizards/block_inserters.h"
#include "wizards/contour.h"
#include "wizards/contour_chain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ruvize {
namespace {

std::string dxfFixture(const std::string &name)
{
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "cad" / "dxf" / name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The closed outline of the imported part, two lines and two arcs from (0, 0) round by
// (60, 0), (60, 20) and (0, 20), becomes a contour that runs, with and without compensation.
TEST(DxfContour, TheImportedOutlineRunsToTheEnd)
{
    for (int compensation : {kCompensationNone, kCompensationLeft, kCompensationRight}) {
        testing::WizardRun run;
        run.defineTool(1, 6.0);
        DxfImport drawing = readDxf(dxfFixture("part_r2000.dxf"), DxfUnits::Millimetres);
        ASSERT_TRUE(drawing.complete);
        for (std::unique_ptr<CadEntity> &entity : drawing.entities)
            run.program.addEntity(std::move(entity));

        const WizardUnits units = WizardUnits::of(Units::Millimetres);
        InitializeValues start;
        start.tool.g50X = 200;
        start.tool.g50Y = 200;
        start.feed = 300;
        run.insert(initializeLines(start, units));
        ContourChain chain(run.program, {0, 0, 0});
        // The operator picks the outline's entities one after the other, passing over the
        // long loose line that also starts at the origin.
        for (bool picked = true; picked;) {
            picked = false;
            for (int i = 0; i < run.program.entityCount() && !picked; ++i) {
                CadEntity *entity = run.program.entityAt(i);
                const bool looseLine = entity->endPoint(1).x > 99 || entity->endPoint(2).x > 99;
                picked = !looseLine && chain.pick(*entity) == ContourChain::Pick::Appended;
            }
        }
        ASSERT_EQ(chain.entities().size(), 4u);
        EXPECT_TRUE(connected(chain.position(), {0, 0, 0}));
        const ContourSettings settings{300, 0, -6, 3, 10, compensation};
        run.insert(
            contourLines(settings, {{-20, -20, 0}, {0, 0, 0}, chain.path(), {-20, -20, 0}}, units));
        run.insert(terminateLines());
        EXPECT_EQ(run.simulate(), "M02 PROGRAM END") << compensation << "\n" << run.listing();
        const std::string listing = run.listing();
        EXPECT_NE(listing.find("G02"), std::string::npos);
        EXPECT_NE(listing.find("G03"), std::string::npos);
    }
}

} // namespace
} // namespace ruvize
