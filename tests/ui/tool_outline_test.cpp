#include "ui/canvas/tool_outline.h"

#include <gtest/gtest.h>

#include <vector>

namespace ruvize {
namespace {

std::vector<Pixel> pixelsOf(const Raster &raster)
{
    return {raster.data(), raster.data() + raster.width() * raster.height()};
}

TEST(ToolOutline, HasFourShankLinesAndAClosedTipCircle)
{
    ViewProjection view(ViewKind::Top, 200, 200);
    view.setRect({-10, -10, 10, 10}); // 10 pixels per millimetre
    std::vector<Point3> asked;
    ToolOutline outline;
    outline.buildOutline(
        [&](double x, double y, double z) {
            asked.push_back({x, y, z});
            return view.project(x, y, z, 0);
        },
        10);
    EXPECT_EQ(outline.count(), 41);
    ASSERT_EQ(asked.size(), 42u); // the reference point first
    EXPECT_DOUBLE_EQ(asked[1].x, -5);
    EXPECT_DOUBLE_EQ(asked[2].z, 50);
    EXPECT_DOUBLE_EQ(asked[9].x, 5); // the move onto the circle
    EXPECT_NEAR(asked[41].x, 5, 1e-12);
    EXPECT_NEAR(asked[41].y, 0, 1e-12);

    // In the top view the tip circle of radius 5 mm is a ring 50 pixels around the tip.
    Raster raster(200, 200);
    outline.drawOutline(raster, 60, 120);
    EXPECT_EQ(raster.pixel(110, 120), kBlackPixel); // first and last chord meet here once
    EXPECT_EQ(raster.pixel(10, 120), kBlackPixel);
    EXPECT_EQ(raster.pixel(60, 70), kBlackPixel);
    EXPECT_EQ(raster.pixel(60, 120), kWhitePixel);
}

TEST(ToolOutline, DrawingTwiceRestoresThePicture)
{
    for (ViewKind kind : {ViewKind::Top, ViewKind::Isometric, ViewKind::Parallel}) {
        ViewProjection view(kind, 300, 200);
        view.setRect({-30, -20, 30, 20});
        ToolOutline outline;
        outline.buildOutline([&](double x, double y, double z) { return view.project(x, y, z, 0); },
                             6);
        Raster raster(300, 200);
        for (int x = 0; x < 300; x += 7)
            raster.drawLine(x, 0, 300 - x, 199, pixelOf(0, 255, 0), RasterOp::Copy);
        const std::vector<Pixel> before = pixelsOf(raster);
        outline.drawOutline(raster, 150, 100);
        EXPECT_NE(pixelsOf(raster), before);
        outline.drawOutline(raster, 150, 100);
        EXPECT_EQ(pixelsOf(raster), before);
    }
}

} // namespace
} // namespace ruvize
