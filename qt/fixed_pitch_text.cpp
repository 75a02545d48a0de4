#include "qt/fixed_pitch_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>

#include <cassert>

namespace ruvize {

std::optional<FixedPitchText> FixedPitchText::forFont(const QFont &font)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return std::nullopt;
    QString printable;
    for (char c = kFirst; c <= kLast; ++c)
        printable.append(QLatin1Char(c));
    const QList<quint32> glyphs = raw.glyphIndexesForString(printable);
    if (glyphs.size() != printable.size())
        return std::nullopt;
    const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
    const qreal advance = advances.value(0).x();
    for (const QPointF &each : advances) {
        if (each.x() != advance)
            return std::nullopt;
    }
    // The font's own layout of the whole set must come out as wide as the advances add up to:
    // no kerning, no ligature, no rounding of its own.
    if (advance <= 0.0 || QFontMetricsF(font).horizontalAdvance(printable) !=
                              advance * static_cast<qreal>(printable.size()))
        return std::nullopt;

    FixedPitchText text(raw, advance);
    for (std::size_t i = 0; i < text.glyphOf_.size(); ++i)
        text.glyphOf_[i] = glyphs[static_cast<qsizetype>(i)];
    return text;
}

bool FixedPitchText::add(QPointF origin, std::string_view text)
{
    const std::size_t gathered = glyphs_.size();
    for (std::size_t column = 0; column < text.size(); ++column) {
        const char c = text[column];
        const quint32 glyph =
            c < kFirst || c > kLast ? 0 : glyphOf_[static_cast<std::size_t>(c - kFirst)];
        if (glyph == 0) {
            glyphs_.resize(gathered);
            positions_.resize(gathered);
            return false;
        }
        if (c == ' ')
            continue;
        glyphs_.push_back(glyph);
        // Exact: origin is in whole pixels and the advance a whole number of 64ths of a pixel,
        // the steps in which layout places glyphs.
        positions_.emplace_back(origin.x() + static_cast<qreal>(column) * advance_, origin.y());
    }
    return true;
}

void FixedPitchText::flush(QPainter &painter)
{
    assert(glyphs_.size() == positions_.size());
    if (glyphs_.empty())
        return;
    QGlyphRun run;
    run.setRawFont(font_);
    run.setRawData(glyphs_.data(), positions_.data(), static_cast<int>(glyphs_.size()));
    painter.drawGlyphRun(QPointF(0, 0), run);
    discard();
}

void FixedPitchText::discard()
{
    glyphs_.clear();
    positions_.clear();
}

} // namespace ruvize
