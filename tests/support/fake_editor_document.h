/*
 * Keeps a program's lines in a plain vector and logs what the editing code asks of them, so a test
 * can compare both the text and the history afterwards. Storing, inserting and deleting set the
 * changed flag; insertions and deletions add to lineRecords only when the caller asks for history,
 * while keys and replaced lines are logged through calls of their own. Nested actions are followed
 * by a depth counter, and one is counted when the depth returns to zero.
 */
#pragma once

#include "document/editor_document.h"
#include "document/line_layout.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ruvize::testing {

// The lines of a program in memory with the editor's line operations; lines are stored as
// given (no column layout), and every history record is kept for inspection.
class FakeEditorDocument final : public EditorDocument {
public:
    struct KeyRecord {
        int line;
        int column;
        char key;
        friend bool operator==(const KeyRecord &, const KeyRecord &) = default;
    };
    struct LineRecord {
        bool inserted;
        int index;
    };

    std::vector<std::string> lines;
    std::vector<KeyRecord> keys;
    std::vector<LineRecord> lineRecords;
    bool changed = false;

    int lineCount() const override { return static_cast<int>(lines.size()); }
    const std::string &lineText(int index) const override { return lines.at(index); }
    bool fitsLine(const std::string &text, const int *) const override
    {
        // The layout argument is ignored; a text of exactly kMaxLineLength bytes still fits.
        return text.size() <= kMaxLineLength;
    }
    void storeLine(int index, const std::string &text, int *caretColumn) override
    {
        // A caret past the new text is pulled back to its end: column 9 with "G0 X1" becomes 5. A
        // null caret is accepted.
        if (caretColumn && *caretColumn > static_cast<int>(text.size()))
            *caretColumn = static_cast<int>(text.size());
        lines.at(index) = text;
        changed = true;
    }
    bool insertLineAt(int index, const std::string &text, LineHistory history) override
    {
        // Clamped before the record is made, so with 3 lines an index of 7 appends and is logged
        // as 3.
        index = std::clamp(index, 0, lineCount());
        lines.insert(lines.begin() + index, text);
        if (history == LineHistory::Record)
            lineRecords.push_back({true, index});
        changed = true;
        return true;
    }
    bool deleteLine(int index, LineHistory history) override
    {
        if (index < 0 || index >= lineCount())
            return false;
        lines.erase(lines.begin() + index);
        if (history == LineHistory::Record)
            lineRecords.push_back({false, index});
        changed = true;
        return true;
    }
    void deleteLines(int first, int count) override
    {
        // Runs from the last line to the first, because a deletion shifts the lines after it.
        // First 2 and count 3 delete and log 4, 3, 2; deleteLine skips indexes outside the
        // program.
        for (int index = first + count - 1; index >= first; --index)
            static_cast<void>(deleteLine(index, LineHistory::Record));
    }
    void recordEditorKey(int line, int column, char undoKey) override
    {
        keys.push_back({line, column, undoKey});
    }
    void recordLineReplaced(int index, const std::string &oldText) override
    {
        replaced.push_back({index, oldText});
    }
    void beginAction() override { ++actionDepth; }
    void endAction() override
    {
        if (--actionDepth == 0)
            ++actions;
    }

    // The lines recorded as replaced in place, with their text before the change.
    std::vector<std::pair<int, std::string>> replaced;
    int actionDepth = 0;
    int actions = 0; // outermost actions ended
};

} // namespace ruvize::testing
