#pragma once

#include <string>

namespace ruvize {

// What the G-code editor needs of the program it edits: the stored lines, the line
// operations that keep the edit history, and the canonical line layout.
class EditorDocument {
public:
    virtual ~EditorDocument() = default;

    virtual int lineCount() const = 0;
    virtual const std::string &lineText(int index) const = 0;

    // Whether the text, laid out as the document stores it, fits a line.
    virtual bool fitsLine(const std::string &text) const = 0;
    // Replaces the text of an existing line in place, lays it out and marks the program
    // changed. The caller has checked that the laid-out text fits a line.
    virtual void storeLine(int index, const std::string &text, int *caretColumn) = 0;
    // Inserts a line below the editor's caret line; the document moves the caret onto it.
    // Without recordHistory the caller's own EditorKey record undoes the insertion.
    virtual bool insertLine(const std::string &text, bool recordHistory) = 0;
    virtual bool deleteLine(int index, bool recordHistory) = 0;
    // Records the key that undoes a keystroke, replayed with the caret at (line, column).
    virtual void recordEditorKey(int line, int column, char undoKey) = 0;
    // Records that an existing line, holding oldText, is about to be changed in place by an
    // edit no keystroke undoes (cut, paste): Undo then puts the old text back.
    virtual void recordLineReplaced(int index, const std::string &oldText) = 0;
};

} // namespace ruvize
