#include "qt/qt_canvas.h"

#include "qt/canvas_font.h"

#include <QFontMetrics>
#include <QPainter>

namespace ruvize {

QtCanvas::QtCanvas(int width, int height, std::function<void()> update)
    : raster_(std::max(width, 0), std::max(height, 0)), update_(std::move(update))
{
    font_ = canvasFont(kSystemFont);
}

void QtCanvas::resize(int width, int height)
{
    raster_.resize(std::max(width, 0), std::max(height, 0));
}

QImage QtCanvas::image()
{
    if (raster_.width() == 0 || raster_.height() == 0)
        return QImage();
    return QImage(reinterpret_cast<uchar *>(raster_.data()), raster_.width(), raster_.height(),
                  raster_.width() * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
}

void QtCanvas::selectFont(const FontRequest &font)
{
    // Windows select the same font before every text; building a Qt font is costly.
    if (font == fontRequest_)
        return;
    fontRequest_ = font;
    font_ = canvasFont(font);
}

int QtCanvas::textWidth(std::string_view text)
{
    return QFontMetrics(font_).horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int QtCanvas::textHeight()
{
    return QFontMetrics(font_).height();
}

void QtCanvas::drawText(int x, int y, std::string_view text, Pixel colour)
{
    QImage picture = image();
    if (picture.isNull() || text.empty())
        return;
    QPainter painter(&picture);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    const QFontMetrics metrics(font_);
    // The cell's top, not its base line, stands on the point.
    painter.drawText(x, y + metrics.ascent(),
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtCanvas::drawText(int x, int y, std::string_view text, Pixel colour, Pixel background)
{
    if (raster_.width() == 0 || raster_.height() == 0 || text.empty())
        return;
    fillRect({x, y, x + textWidth(text), y + textHeight()}, background);
    drawText(x, y, text, colour);
}

void QtCanvas::flush()
{
    if (update_)
        update_();
}

} // namespace ruvize
