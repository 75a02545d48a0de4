/*
 * Turns a Qt key event into the program's KeyPress for InputRouter. Named keys are tried first,
 * then letters by key code, then the event's text and last the bare key code; the first match
 * wins. A key that comes back as Key::Other is left to Qt.
 */
#include "qt/key_mapping.h"

#include "qt/window_widget.h"

namespace ruvize {

KeyPress keyPressOf(const QKeyEvent &event)
{
    KeyPress press;
    press.state = inputStateOf(event.modifiers(), Qt::NoButton);
    const int key = event.key();
    switch (key) {
    case Qt::Key_Backspace:
        press.key = Key::Backspace;
        return press;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press.key = Key::Enter;
        return press;
    case Qt::Key_Escape:
        press.key = Key::Escape;
        return press;
    case Qt::Key_Home:
        press.key = Key::Home;
        return press;
    case Qt::Key_End:
        press.key = Key::End;
        return press;
    case Qt::Key_Left:
        press.key = Key::Left;
        return press;
    case Qt::Key_Right:
        press.key = Key::Right;
        return press;
    case Qt::Key_Up:
        press.key = Key::Up;
        return press;
    case Qt::Key_Down:
        press.key = Key::Down;
        return press;
    case Qt::Key_PageUp:
        press.key = Key::PageUp;
        return press;
    case Qt::Key_PageDown:
        press.key = Key::PageDown;
        return press;
    case Qt::Key_Insert:
        press.key = Key::Insert;
        return press;
    case Qt::Key_Delete:
        press.key = Key::Delete;
        return press;
    case Qt::Key_F1:
        press.key = Key::F1;
        return press;
    case Qt::Key_F3:
        press.key = Key::F3;
        return press;
    case Qt::Key_F9:
        press.key = Key::F9;
        return press;
    case Qt::Key_F10:
        press.key = Key::F10;
        return press;
    default:
        break;
    }
    // Letters go by key code ahead of the text, because Ctrl can turn the text into a control
    // character. Qt::Key_C lies 2 past Qt::Key_A, so it gives 'C' with or without Shift.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        press.key = Key::Character;
        press.character = static_cast<char>('A' + (key - Qt::Key_A));
        return press;
    }
    const QString text = event.text();
    // Only a single printable ASCII character counts: "ä" (0xE4) fails here, and its key code
    // fails the range below too.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() < 0x7F) {
        press.key = Key::Character;
        press.character = static_cast<char>(text[0].unicode());
        return press;
    }
    // With Ctrl held the text is empty: the key code of a digit or sign still names it.
    if (key >= 0x20 && key < 0x7F) {
        press.key = Key::Character;
        press.character = static_cast<char>(key);
    }
    // F5 and the like arrive here with press.key untouched, as Qt numbers such keys far above
    // 0x7F.
    return press;
}

} // namespace ruvize
