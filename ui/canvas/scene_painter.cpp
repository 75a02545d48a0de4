/*
 * Draws the fixed parts of a simulation view into a raster, with every position in the stock's own
 * coordinates put through the view's projection. One pen draws the stock box and the Z gauge over
 * a fresh background. The caller's callback then paints on that, and the axes triad goes on last,
 * so it stays readable over whatever the callback drew. Nothing is kept between calls.
 */
#include "ui/canvas/scene_painter.h"

#include "settings/settings.h"
#include "ui/shell/system_colours.h"

namespace ruvize {
namespace {

void drawStockBox(Pen &pen, const ViewProjection &view, const StockBox &stock)
{
    // Coordinates count from the stock's origin: a length of 100 with originX 20 runs from -20 to
    // 80.
    const double x0 = -stock.originX;
    const double y0 = -stock.originY;
    const double x1 = stock.length - stock.originX;
    const double y1 = stock.width - stock.originY;
    const double bottom = -stock.originZ;
    const double top = stock.height - stock.originZ;
    // The corners go round the rectangle, so neighbours share an edge; another order would draw
    // diagonals.
    const double corners[4][2] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    auto at = [&](const double *corner, double z) {
        return view.project(corner[0], corner[1], z, stock.originZ);
    };
    for (double z : {bottom, top}) {
        const ViewPixel first = at(corners[0], z);
        pen.moveTo(first.x, first.y);
        // The fourth step wraps to corner 0 and closes the outline.
        for (int i = 1; i <= 4; ++i) {
            const ViewPixel next = at(corners[i % 4], z);
            pen.lineTo(next.x, next.y);
        }
    }
    for (const auto &corner : corners) {
        const ViewPixel a = at(corner, bottom);
        const ViewPixel b = at(corner, top);
        pen.line(a.x, a.y, b.x, b.y);
    }
}

void drawGauge(Pen &pen, const ViewProjection &view, const StockBox &stock)
{
    // The view's vertical range gives the gauge its scale. With h 400, a range of 200 and a stock
    // 50 high, the ticks stand at rows 300 and 300 - 2 * 50 = 200.
    const int h = view.height();
    const int bottomTick = 3 * h / 4;
    const ViewRect &rect = view.rect();
    // A stock of no length or width gives a view of no height here, and a huge stock a tick
    // far away: both stay pixels the raster can clip.
    const int topTick = toPixel(bottomTick - h / (rect.ymax - rect.ymin) * stock.height);
    pen.line(0, bottomTick, 10, bottomTick);
    pen.line(0, topTick, 10, topTick);
    pen.line(10, 0, 10, h - 1);
    pen.line(11, 0, 11, h - 1);
}

// The Z arrows keep fixed pixel places at the left edge, while the X and Y arrows are projected
// from the origin at height 0 and follow the view. Without text the arrows are still drawn.
void drawTriad(Pen &pen, const ViewProjection &view, const StockBox &stock, Canvas *text,
               Pixel colour)
{
    const int w = view.width();
    const int h = view.height();
    auto label = [&](int x, int y, const char *caption) {
        // Centred on its point, with its top at the point.
        if (text) {
            text->selectFont({"Arial", 15, false});
            text->drawText(x - text->textWidth(caption) / 2, y, caption, colour);
        }
    };
    label(30, 18, "+Z");
    pen.line(20, 30, 20, 18);
    pen.moveTo(16, 22);
    pen.lineTo(20, 18);
    pen.lineTo(24, 22);
    label(30, h - 32, "-Z");
    pen.line(20, h - 30, 20, h - 18);
    pen.moveTo(16, h - 22);
    pen.lineTo(20, h - 18);
    pen.lineTo(24, h - 22);

    auto at = [&](double x, double y) { return view.project(x, y, 0.0, stock.originZ); };
    // The Y arrow is the X arrow with the axes exchanged.
    for (bool alongY : {false, true}) {
        auto axis = [&](double along, double across) {
            return alongY ? at(across, along) : at(along, across);
        };
        const ViewPixel tip = axis(15, 0);
        // The shaft and both barbs all end at the tip.
        for (const ViewPixel &from : {axis(0, 0), axis(12, 2), axis(12, -2)})
            pen.line(from.x, from.y, tip.x, tip.y);
        // Only the label depends on this test: an arrow whose label would fall too near the left,
        // right or top edge is still drawn.
        const ViewPixel place = axis(18, 0);
        if (place.x > 0 && place.x < w - 20 && place.y > 20)
            label(place.x, place.y - 7, alongY ? "+Y" : "+X");
    }
}

} // namespace

void paintScene(Raster &raster, const ViewProjection &view, const StockBox &stock, Canvas *text,
                ColourSet colours, const std::function<void()> &underTriad)
{
    raster.fill(pixelOf(colourOf(2, colours)));
    Pen stockPen(raster, pixelOf(colourOf(5, colours)));
    drawStockBox(stockPen, view, stock);
    drawGauge(stockPen, view, stock);
    // An empty std::function throws when called, hence the test.
    if (underTriad)
        underTriad();
    paintTriad(raster, view, stock, text, colours);
}

void paintTriad(Raster &raster, const ViewProjection &view, const StockBox &stock, Canvas *text,
                ColourSet colours)
{
    const Pixel triadColour = pixelOf(colourOf(6, colours));
    Pen triadPen(raster, triadColour);
    drawTriad(triadPen, view, stock, text, triadColour);
}

} // namespace ruvize
