#include "qt/raster_text_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace ruvize {

RasterTextPainter::RasterTextPainter() : font_(QStringLiteral("Arial"))
{
    font_.setPixelSize(15);
    font_.setWeight(QFont::Normal);
    // Plain pixels in the text colour, as the views draw every line.
    font_.setStyleStrategy(QFont::NoAntialias);
}

void RasterTextPainter::drawText(Raster &raster, int x, int y, const std::string &text,
                                 Pixel colour, TextAlign align)
{
    if (raster.width() == 0 || raster.height() == 0)
        return;
    QImage image(reinterpret_cast<uchar *>(raster.data()), raster.width(), raster.height(),
                 raster.width() * static_cast<qsizetype>(sizeof(Pixel)), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(QColor::fromRgb(colour));
    const QString string = QString::fromStdString(text);
    const QFontMetrics metrics(font_);
    int left = x;
    if (align == TextAlign::Centre)
        left -= metrics.horizontalAdvance(string) / 2;
    // The text's top, not its base line, stands on the point.
    painter.drawText(left, y + metrics.ascent(), string);
}

} // namespace ruvize
