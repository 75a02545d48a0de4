#pragma once

#include <string>

namespace ruvize {

// A place in the text: line index and column, both 0-based. Either may lie beyond the text
// (virtual space).
struct TextPosition {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
    friend auto operator<=>(const TextPosition &, const TextPosition &) = default;
};

// Whether a line operation writes its own record to the edit history, or leaves it to the
// record of the keystroke it is part of, which undoes the whole keystroke.
enum class LineHistory { Record, LeftToKey };

// What the G-code editor needs of the program it edits: the stored lines, the line
// operations that keep the edit history, and the canonical line layout.
class EditorDocument {
public:
    virtual ~EditorDocument() = default;

    virtual int lineCount() const = 0;
    virtual const std::string &lineText(int index) const = 0;

    // Whether the text, laid out as the document stores it, fits a line; with the caret's
    // column where storeLine will be given one (blanks typed at the end of a comment stay).
    [[nodiscard]] virtual bool fitsLine(const std::string &text, const int *caretColumn) const = 0;
    // Replaces the text of an existing line in place, lays it out and marks the program
    // changed. The caller has checked that the laid-out text fits a line.
    virtual void storeLine(int index, const std::string &text, int *caretColumn) = 0;
    // Inserts a line at the index (kept within the lines). False, and nothing inserted, when
    // the laid-out line would not fit. The editor places its caret itself.
    [[nodiscard]] virtual bool insertLineAt(int index, const std::string &text,
                                            LineHistory history) = 0;
    [[nodiscard]] virtual bool deleteLine(int index, LineHistory history) = 0;
    // Removes the lines first .. first + count - 1, each recorded, as deleteLine would from
    // the last up.
    virtual void deleteLines(int first, int count) = 0;
    // Records the key that undoes a keystroke, replayed with the caret at (line, column).
    virtual void recordEditorKey(int line, int column, char undoKey) = 0;
    // Records that an existing line, holding oldText, is about to be changed in place by an
    // edit no keystroke undoes (cut, paste): Undo then puts the old text back.
    virtual void recordLineReplaced(int index, const std::string &oldText) = 0;
    // Everything between the two (they nest) is one step of Undo and Redo.
    virtual void beginAction() = 0;
    virtual void endAction() = 0;
};

} // namespace ruvize
