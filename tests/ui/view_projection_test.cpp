/*
 * Checks the mapping between millimetres and pixels with numbers that can be worked out by hand. A
 * view has a size in pixels and a rectangle in program units; the tests set the rectangle through
 * fitToStock, setRect, zoomTo or resize and then read it back or send points through it. After a
 * fit, zoom or resize one scale serves both axes: the axis that needs more millimetres per pixel
 * sets it, and the other range is widened about its centre. Pixel rows count downwards while Y
 * grows upwards.
 */
#include "ui/canvas/view_projection.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

StockBox stock100x50()
{
    StockBox stock;
    stock.length = 100;
    stock.width = 50;
    stock.height = 20;
    stock.originX = 0;
    stock.originY = 0;
    stock.originZ = 20;
    return stock;
}

TEST(ViewProjection, FittingLetsTheTighterAxisSetTheScale)
{
    // With a fifth added on either side X spans 140 and Y needs 70. 140 / 400 = 0.35 mm per pixel
    // is more than 70 / 300 = 0.23, so Y gets 300 * 0.35 = 105.
    ViewProjection wide(ViewKind::Top, 400, 300);
    wide.fitToStock(stock100x50(), false);
    EXPECT_DOUBLE_EQ(wide.rect().xmin, -20);
    EXPECT_DOUBLE_EQ(wide.rect().xmax, 120);
    EXPECT_DOUBLE_EQ(wide.rect().ymax - wide.rect().ymin, 105);
    EXPECT_DOUBLE_EQ((wide.rect().ymax + wide.rect().ymin) / 2, 25);

    ViewProjection flat(ViewKind::Top, 400, 100);
    flat.fitToStock(stock100x50(), false);
    EXPECT_DOUBLE_EQ(flat.rect().ymin, -10);
    EXPECT_DOUBLE_EQ(flat.rect().ymax, 60);
    EXPECT_DOUBLE_EQ(flat.rect().xmax - flat.rect().xmin, 280);
    EXPECT_DOUBLE_EQ((flat.rect().xmax + flat.rect().xmin) / 2, 50);
}

TEST(ViewProjection, OnlyANewSlantedViewIsShiftedUpByAThird)
{
    ViewProjection top(ViewKind::Top, 400, 300);
    ViewProjection iso(ViewKind::Isometric, 400, 300);
    ViewProjection parallel(ViewKind::Parallel, 400, 300);
    top.fitToStock(stock100x50(), true);
    iso.fitToStock(stock100x50(), true);
    parallel.fitToStock(stock100x50(), true);
    // A third of the height of 105 is 35; lowering the limits moves the picture up.
    EXPECT_DOUBLE_EQ(iso.rect().ymin, top.rect().ymin - 35);
    EXPECT_DOUBLE_EQ(iso.rect().ymax, top.rect().ymax - 35);
    EXPECT_EQ(parallel.rect(), iso.rect());
    // The top view has no shift: a later fit is the fit of its creation.
    const ViewRect created = top.rect();
    top.fitToStock(stock100x50(), false);
    EXPECT_EQ(top.rect(), created);
}

TEST(ViewProjection, IsometricStepAlongXGoesRightAndDown)
{
    ViewProjection top(ViewKind::Top, 1000, 1000);
    ViewProjection iso(ViewKind::Isometric, 1000, 1000);
    top.setRect({-10, -10, 10, 10});
    iso.setRect({-10, -10, 10, 10});
    EXPECT_EQ(iso.project(0, 0, 0, 0), top.project(0, 0, 0, 0));
    // 50 pixels per unit: one unit along X is 35.35534 right and 20.41242 down.
    const ViewPixel origin = iso.project(0, 0, 0, 0);
    const ViewPixel step = iso.project(1, 0, 0, 0);
    EXPECT_EQ(origin.x, 500);
    EXPECT_EQ(origin.y, 500);
    EXPECT_EQ(step.x, 535);
    EXPECT_EQ(step.y, 520); // trunc(500 + 20.41)
    // The whole coordinate is truncated: 459.18 becomes 459, whereas cutting the offset 40.82 to
    // 40 first would give 460.
    const ViewPixel up = iso.project(0, 0, 1, 0);
    EXPECT_EQ(up.x, 500);
    EXPECT_EQ(up.y, 459); // trunc(500 - 40.82)
}

TEST(ViewProjection, GaugePutsTheStockBottomAQuarterAboveTheFloor)
{
    ViewProjection view(ViewKind::Parallel, 400, 300);
    view.setRect({0, 0, 40, 30}); // 10 pixels per millimetre
    // A quarter of the 300 rows is 75, and 10 mm above the stock bottom add 100 pixels; X and Y
    // have no influence.
    EXPECT_EQ(view.project(5, 5, -20, 20).gaugeY, 300 - 75);
    EXPECT_EQ(view.project(-7, 3, -10, 20).gaugeY, 300 - 75 - 100);
}

TEST(ViewProjection, UnprojectUsesTheTopMappingInEveryView)
{
    for (ViewKind kind : {ViewKind::Top, ViewKind::Isometric, ViewKind::Parallel}) {
        ViewProjection view(kind, 400, 300);
        view.setRect({-20, -27.5, 120, 77.5});
        // At 0.35 mm per pixel X is -20 + 200 * 0.35 = 50 and Y is 77.5 - 150 * 0.35 = 25.
        const Point3 point = view.unproject(200, 150);
        EXPECT_DOUBLE_EQ(point.x, 50);
        EXPECT_DOUBLE_EQ(point.y, 25);
        EXPECT_DOUBLE_EQ(point.z, 0);
    }
    ViewProjection top(ViewKind::Top, 400, 300);
    top.setRect({-20, -27.5, 120, 77.5});
    const Point3 corner = top.unproject(0, 300);
    EXPECT_DOUBLE_EQ(corner.x, -20);
    EXPECT_DOUBLE_EQ(corner.y, -27.5);
}

TEST(ViewProjection, ZoomKeepsTheWindowAndFillsTheOtherAxis)
{
    ViewProjection view(ViewKind::Top, 400, 300);
    view.setRect({-20, -27.5, 120, 77.5});
    // The corners come in falling order here. X from 10 to 30 takes 20 / 400 = 0.05 mm per pixel,
    // so Y gets 300 * 0.05 = 15 around 15.
    ASSERT_TRUE(view.zoomTo(30, 20, 10, 10));
    EXPECT_DOUBLE_EQ(view.rect().xmin, 10);
    EXPECT_DOUBLE_EQ(view.rect().xmax, 30);
    EXPECT_DOUBLE_EQ(view.rect().ymin, 7.5);
    EXPECT_DOUBLE_EQ(view.rect().ymax, 22.5);

    ASSERT_TRUE(view.zoomTo(0, 0, 10, 30)); // taller than wide: Y limits
    EXPECT_DOUBLE_EQ(view.rect().ymin, 0);
    EXPECT_DOUBLE_EQ(view.rect().ymax, 30);
    EXPECT_DOUBLE_EQ(view.rect().xmax - view.rect().xmin, 40);
    EXPECT_DOUBLE_EQ(view.rect().xmin, -15);

    const ViewRect before = view.rect();
    EXPECT_FALSE(view.zoomTo(10, 10, 10.005, 40));
    EXPECT_FALSE(view.zoomTo(10, 10, 40, 10.01));
    EXPECT_EQ(view.rect(), before);
}

TEST(ViewProjection, ResizeKeepsTheLimitingAxisAroundTheOldCentre)
{
    ViewProjection view(ViewKind::Top, 400, 100);
    view.fitToStock(stock100x50(), false); // Y limits: -10 .. 60, X -90 .. 190
    view.resize(800, 100);
    EXPECT_DOUBLE_EQ(view.rect().ymin, -10);
    EXPECT_DOUBLE_EQ(view.rect().ymax, 60);
    EXPECT_DOUBLE_EQ(view.rect().xmax - view.rect().xmin, 560);
    EXPECT_DOUBLE_EQ((view.rect().xmax + view.rect().xmin) / 2, 50);

    // X needs 560 / 100 = 5.6 mm per pixel and Y just 70 / 100 = 0.7, so the limiting axis changes
    // from Y to X.
    view.resize(100, 100); // now X limits and Y widens around 25
    EXPECT_DOUBLE_EQ(view.rect().xmax - view.rect().xmin, 560);
    EXPECT_DOUBLE_EQ(view.rect().ymax - view.rect().ymin, 560);
    EXPECT_DOUBLE_EQ((view.rect().ymax + view.rect().ymin) / 2, 25);
}

TEST(ViewProjection, FarPointsAndEmptyViewsGiveBoundedPixels)
{
    ViewProjection view(ViewKind::Top, 400, 300);
    // The projection overflows to infinity here, and the empty rectangle below gives not a number;
    // converting either to an integer is undefined in C++, so project has to bound the value
    // first.
    view.setRect({0, 0, 1e-300, 1e-300});
    const ViewPixel far = view.project(1e300, -1e300, 0, 0);
    EXPECT_GT(far.x, 1000000);
    EXPECT_GT(far.y, 1000000);
    view.setRect({0, 0, 0, 0});
    const ViewPixel empty = view.project(0, 0, 0, 0); // 0/0: not a number
    EXPECT_LT(empty.x, -1000000);
}

} // namespace
} // namespace ruvize
