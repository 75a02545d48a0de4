/*
 * Keeps a picture in memory and writes text into it with Qt. Measuring and drawing share the font
 * last selected, the system font at first, so the widths agree with the text drawn. The flush
 * callback is optional and is the only notice given that the picture has changed.
 */
#include "qt/raster_canvas.h"

#include "qt/canvas_font.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <utility>

namespace ruvize {

RasterCanvas::RasterCanvas(int width, int height, std::function<void()> flush)
    : raster_(width, height), flush_(std::move(flush)), font_(canvasFont(kSystemFont))
{
}

void RasterCanvas::selectFont(const FontRequest &font)
{
    font_ = canvasFont(font);
}

int RasterCanvas::textWidth(std::string_view text)
{
    return QFontMetrics(font_).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int RasterCanvas::textHeight()
{
    return QFontMetrics(font_).height();
}

void RasterCanvas::drawText(int x, int y, std::string_view text, Pixel colour)
{
    // An empty raster gives the painter no image to open.
    if (raster_.width() == 0 || raster_.height() == 0)
        return;
    // The image borrows the raster's memory instead of copying it, so painting changes the raster
    // itself.
    QImage image(reinterpret_cast<uchar *>(raster_.data()), raster_.width(), raster_.height(),
                 raster_.width() * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    // The cell's top, not the base line, stands on the point.
    painter.drawText(x, y + QFontMetrics(font_).ascent(),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void RasterCanvas::drawText(int x, int y, std::string_view text, Pixel colour, Pixel background)
{
    // Fills the text's cell first: 40 wide and 15 high at (10, 20), it reaches from there to (50,
    // 35).
    fillRect({x, y, x + textWidth(text), y + textHeight()}, background);
    drawText(x, y, text, colour);
}

void RasterCanvas::flush()
{
    if (flush_)
        flush_();
}

} // namespace ruvize
