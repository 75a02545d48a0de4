#include "qt/canvas_font.h"

#include <QFontMetrics>

namespace ruvize {
namespace {

// The classic "System" face: a bold sans serif in a 16-pixel cell.
constexpr int kSystemCellHeight = 16;
constexpr int kSmallestPixelSize = 6;

} // namespace

QFont canvasFont(const FontRequest &request)
{
    const bool system = request.family == "System";
    const bool mono = request.family == "Courier New";
    QFont font(mono ? QStringLiteral("Liberation Mono") : QStringLiteral("Liberation Sans"));
    font.setStyleHint(mono ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(mono);
    font.setWeight(request.bold || system ? QFont::Bold : QFont::Normal);
    // Plain pixels in the text colour, as every line of the windows is drawn.
    font.setStyleStrategy(QFont::NoAntialias);

    const int cell = request.pixelHeight > 0 ? request.pixelHeight : kSystemCellHeight;
    int size = cell;
    font.setPixelSize(size);
    while (size > kSmallestPixelSize && QFontMetrics(font).height() > cell)
        font.setPixelSize(--size);
    return font;
}

} // namespace ruvize
