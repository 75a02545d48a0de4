#include "qt/program_icon.h"

#include <QPainter>
#include <QPixmap>

namespace ruvize {

// Drawn rather than loaded, so that no file can be missing: a block of stock with an end
// mill cutting into it from above.
QIcon programIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        const double unit = size / 16.0;
        painter.scale(unit, unit);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128));
        painter.drawRect(QRectF(1, 9, 14, 6));
        painter.setBrush(QColor(192, 192, 192));
        painter.drawRect(QRectF(1, 9, 14, 1.5));
        painter.setBrush(QColor(0, 0, 160));
        painter.drawRect(QRectF(6, 1, 4, 5));
        painter.setBrush(QColor(0, 96, 224));
        painter.drawRect(QRectF(7, 6, 2, 5));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace ruvize
