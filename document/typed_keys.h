#pragma once

#include "document/editor_document.h"

#include <cstdint>

namespace ruvize {

// The keys the edit history replays besides the characters themselves.
inline constexpr std::uint8_t kBackspaceKey = 8;
inline constexpr std::uint8_t kEnterKey = 13;

// What a keystroke did to the lines.
enum class KeyEffect {
    None,         // nothing to change: no line there, or nothing to join
    Refused,      // the result would not fit a line; nothing changed
    LineChanged,  // only the caret's line changed
    LinesChanged, // lines were split or joined
};

struct KeyEdit {
    KeyEffect effect = KeyEffect::None;
    TextPosition caret; // where the caret goes
};

// The text side of the editor's keystrokes, with the caret at a place and nothing selected:
// what a typed character, Backspace, Delete and Enter do to the lines, and the record of the
// key that undoes each. The editor window adds the caret, the scrolling and the drawing; Undo
// replays a recorded key here when no editor is open, so it works with or without the window.
class TypedKeys {
public:
    explicit TypedKeys(EditorDocument &document) : document_(document) {}

    // On a line, inserts the character (or appends it in the virtual space after the text);
    // below the last line, starts a new line with it.
    KeyEdit character(TextPosition at, char ch);
    // Within a line's text (at.column up to its length): deletes the character before the
    // caret, or at column 0 joins the line to the one above. None anywhere else.
    KeyEdit backspace(TextPosition at);
    // On a line: deletes the character at the caret, or at or after the end joins the next
    // line to it.
    KeyEdit deleteForward(TextPosition at);
    // Splits the line at the caret (the rest goes to a new line below), or in the virtual
    // space opens an empty line below the caret's line.
    KeyEdit enter(TextPosition at);
    // A key of the edit history: 8 Backspace, 13 Enter, anything else the character itself.
    KeyEdit replay(TextPosition at, std::uint8_t key);

private:
    bool lineExists(int line) const { return line >= 0 && line < document_.lineCount(); }
    KeyEdit changed(KeyEffect effect, TextPosition caret, char undoKey);

    EditorDocument &document_;
};

} // namespace ruvize
