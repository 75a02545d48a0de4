/*
 * Draws a window's text into a raster of RGB32 pixels by laying a QImage over the raster's own
 * memory and letting QPainter write through it, and copies QImages into rasters. Measuring and
 * drawing share the selected font and its cell width, so a caller selects the font first and both
 * then agree. Drawing changes memory alone: flush asks the widget for a repaint, once until
 * painted() is called.
 */
#include "qt/qt_canvas.h"

#include "qt/canvas_font.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

namespace ruvize {

Raster rasterOf(const QImage &image)
{
    // Brings other source formats to 32-bit pixels, so that the rows below can be read as QRgb.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    Raster raster(rgb.width(), rgb.height());
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const auto channel = [](int value) { return static_cast<std::uint8_t>(value); };
            raster.plot(
                x, y,
                pixelOf(channel(qRed(row[x])), channel(qGreen(row[x])), channel(qBlue(row[x]))),
                RasterOp::Copy);
        }
    }
    return raster;
}

QtCanvas::QtCanvas(int width, int height, std::function<void()> update)
    : raster_(std::max(width, 0), std::max(height, 0)), font_(canvasFont(kSystemFont)),
      update_(std::move(update))
{
}

void QtCanvas::resize(int width, int height)
{
    raster_.resize(std::max(width, 0), std::max(height, 0));
}

QImage QtCanvas::image()
{
    if (raster_.width() == 0 || raster_.height() == 0)
        return QImage();
    // The row length is in bytes, with no padding between rows: 100 pixels give 100 *
    // sizeof(Pixel).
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
    // A fixed-pitch face advances by a fraction of a pixel (7.8 for the editor's); its users
    // count columns in whole pixels, so each character is put in a cell of the rounded width.
    cellWidth_ = font_.fixedPitch()
                     ? std::max(1, qRound(QFontMetricsF(font_).horizontalAdvance(QLatin1Char('A'))))
                     : 0;
}

int QtCanvas::textWidth(std::string_view text)
{
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Counts UTF-16 units, as the loop in drawText does: with a cell of 8, ten characters take 80
    // pixels.
    if (cellWidth_ > 0)
        return cellWidth_ * static_cast<int>(string.size());
    return QFontMetrics(font_).horizontalAdvance(string);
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
    // Declared after the picture, so the painter is destroyed, and its painting ended, before the
    // image it paints on.
    QPainter painter(&picture);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    const QFontMetrics metrics(font_);
    // The cell's top, not its base line, stands on the point.
    const int baseLine = y + metrics.ascent();
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (cellWidth_ == 0) {
        painter.drawText(x, baseLine, string);
        return;
    }
    // Each character is placed from x, not from the end of the one before: with a cell of 8 the
    // third stands at x + 16.
    for (qsizetype i = 0; i < string.size(); ++i)
        painter.drawText(x + static_cast<int>(i) * cellWidth_, baseLine, QString(string[i]));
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
    if (update_ && !updateRequested_) {
        // Set before the call, so that a flush made from inside update_ does not ask again.
        updateRequested_ = true;
        update_();
    }
}

} // namespace ruvize
