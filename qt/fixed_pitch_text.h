#pragma once

#include <QFont>
#include <QPainter>
#include <QRawFont>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace ruvize {

// Plain ASCII text in a fixed-pitch font drawn from glyphs looked up once, without laying the
// text out each time: a character's glyph and its place (its column times the one advance)
// are what the font's own layout gives them, so the text looks the same. A listing of many
// thousand lines spends most of its time in that layout otherwise.
//
// The text is gathered and drawn in one piece, a page at a time at most: every piece drawn
// costs the printer's page description a text object of its own. Spaces leave no ink and are
// not drawn at all.
class FixedPitchText {
public:
    // None when the font is not fixed-pitch, or the advance is not what text layout would
    // place the characters by. font: resolved for the paint device it is drawn on.
    static std::optional<FixedPitchText> forFont(const QFont &font);

    // Gathers text with its baseline's left end at origin; false, with nothing gathered, when
    // the text has a character outside printable ASCII or one the font has no glyph for.
    bool add(QPointF origin, std::string_view text);
    // Draws what was gathered, and forgets it.
    void flush(QPainter &painter);
    void discard();
    bool pending() const { return !glyphs_.empty(); }

private:
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';

    FixedPitchText(const QRawFont &font, qreal advance) : font_(font), advance_(advance) {}

    QRawFont font_;
    qreal advance_;
    // The glyph of each printable ASCII character, 0 where the font has none.
    std::array<quint32, kLast - kFirst + 1> glyphOf_{};
    std::vector<quint32> glyphs_;
    std::vector<QPointF> positions_;
};

} // namespace ruvize
