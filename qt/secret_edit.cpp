/*
 * Collects typed characters as UTF-8 in a fixed buffer and paints a dot for each. keyPressEvent
 * turns the key's text into code points and appends them, or removes the last one on Backspace,
 * while painting needs only the character count. length_ marks the end of the text and never
 * exceeds kCapacity; the bytes after it are kept zero. Whatever changes the text while the widget
 * is in use also asks for a repaint.
 */
#include "qt/secret_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cstring>

namespace ruvize {
namespace {

// Bytes after a character's first have 10 as their top bits: in C3 A9, A9 & C0 is 80, so only C3
// starts a character.
bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The UTF-8 form of one code point; its length (0 for a surrogate, which is no character).
std::size_t encodeUtf8(char32_t code, char (&out)[4])
{
    if (code < 0x80) {
        out[0] = static_cast<char>(code);
        return 1;
    }
    if (code < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code >> 6));
        out[1] = static_cast<char>(0x80 | (code & 0x3F));
        return 2;
    }
    if (code >= 0xD800 && code <= 0xDFFF)
        return 0;
    if (code < 0x10000) {
        // Four, six and six bits: 0x20AC becomes E2 82 AC.
        out[0] = static_cast<char>(0xE0 | (code >> 12));
        out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code >> 18));
    out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code & 0x3F));
    return 4;
}

constexpr int kMargin = 4;

} // namespace

SecretEdit::SecretEdit(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // An input method would keep its own copy of what is composed.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Keeps quick key presses from being merged into one event.
    setAttribute(Qt::WA_KeyCompression, false);
    setCursor(Qt::IBeamCursor);
}

SecretEdit::~SecretEdit()
{
    wipe();
}

// A compiler may drop a plain memset of memory that is not read again, as in the destructor;
// explicit_bzero is always carried out.
void SecretEdit::wipe()
{
    ::explicit_bzero(bytes_.data(), bytes_.size());
    length_ = 0;
}

void SecretEdit::clear()
{
    wipe();
    update();
}

void SecretEdit::setText(const std::string &text)
{
    wipe();
    std::size_t size = std::min(text.size(), kCapacity);
    // text[size] is the first byte left out. While it continues a character, the cut lies inside
    // that character and moves back: if a three-byte character starts at byte 319, size goes from
    // 320 to 319.
    while (size > 0 && size < text.size() && isContinuationByte(text[size]))
        --size;
    std::memcpy(bytes_.data(), text.data(), size);
    length_ = size;
    update();
}

std::size_t SecretEdit::characterCount() const
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < length_; ++i)
        if (!isContinuationByte(bytes_[i]))
            ++count;
    return count;
}

bool SecretEdit::append(const char *utf8, std::size_t size)
{
    // Subtracting from the capacity cannot wrap, as length_ never exceeds it. A character goes in
    // whole or not at all.
    if (size > kCapacity - length_)
        return false;
    std::memcpy(bytes_.data() + length_, utf8, size);
    length_ += size;
    return true;
}

void SecretEdit::removeLastCharacter()
{
    // Takes bytes off the end up to and including the one that starts the character, zeroing each;
    // an empty text stays as it is.
    while (length_ > 0) {
        const char removed = bytes_[--length_];
        bytes_[length_] = 0;
        if (!isContinuationByte(removed))
            break;
    }
}

void SecretEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        removeLastCharacter();
        update();
        return;
    }
    const QString typed = event->text();
    bool printable = !typed.isEmpty();
    // Half of a surrogate pair does not count as printable by itself, so it is let through here
    // and paired below.
    for (QChar c : typed)
        printable = printable && (c.isPrint() || c.isSurrogate());
    // Enter, Escape, Tab and shortcuts go on to the dialog.
    if (!printable || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        QWidget::keyPressEvent(event);
        return;
    }
    bool fitted = true;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        char32_t code = typed[i].unicode();
        if (typed[i].isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            // Two UTF-16 units make one code point, D83D DE00 giving 0x1F600, so the second is
            // skipped.
            code = QChar::surrogateToUcs4(typed[i], typed[i + 1]);
            ++i;
        }
        char utf8[4];
        const std::size_t size = encodeUtf8(code, utf8);
        // After the first failure nothing more is appended, so the text never has a gap. An
        // unpaired surrogate has length 0 and counts as a failure too.
        fitted = fitted && size > 0 && append(utf8, size);
        ::explicit_bzero(utf8, sizeof utf8);
    }
    if (!fitted)
        QApplication::beep();
    update();
}

void SecretEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);

    const QRect inside = rect().adjusted(kMargin, 0, -kMargin, 0);
    const QChar dot(0x25CF);
    const QString dots(static_cast<qsizetype>(characterCount()), dot);
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(inside);
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter, dots);
    if (hasFocus()) {
        // The cursor stands right after the last dot, the only place where typing and Backspace
        // work.
        const int x = inside.left() + fontMetrics().horizontalAdvance(dots);
        const int height = fontMetrics().height();
        const int top = (this->height() - height) / 2;
        painter.drawLine(x, top, x, top + height);
    }
}

QSize SecretEdit::sizeHint() const
{
    return {160, fontMetrics().height() + 2 * kMargin};
}

} // namespace ruvize
