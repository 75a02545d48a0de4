#pragma once

#include "document/line_layout.h"
#include "ui/editor_document.h"
#include "ui/editor_window.h"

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

    EditorWindow *editor = nullptr;
    std::vector<std::string> lines;
    std::vector<KeyRecord> keys;
    std::vector<LineRecord> lineRecords;
    bool changed = false;

    int lineCount() const override { return static_cast<int>(lines.size()); }
    const std::string &lineText(int index) const override { return lines.at(index); }
    bool fitsLine(const std::string &text) const override { return text.size() <= kMaxLineLength; }
    void storeLine(int index, const std::string &text, int *caretColumn) override
    {
        if (caretColumn && *caretColumn > static_cast<int>(text.size()))
            *caretColumn = static_cast<int>(text.size());
        lines.at(index) = text;
        changed = true;
    }
    bool insertLine(const std::string &text, bool recordHistory) override
    {
        if (!editor)
            return false;
        const int index = std::min(editor->caret().line + 1, lineCount());
        lines.insert(lines.begin() + index, text);
        if (recordHistory)
            lineRecords.push_back({true, index});
        changed = true;
        editor->moveCaretToLine(index);
        editor->refresh();
        return true;
    }
    bool deleteLine(int index, bool recordHistory) override
    {
        if (index < 0 || index >= lineCount())
            return false;
        lines.erase(lines.begin() + index);
        if (recordHistory)
            lineRecords.push_back({false, index});
        changed = true;
        return true;
    }
    void recordEditorKey(int line, int column, char undoKey) override
    {
        keys.push_back({line, column, undoKey});
    }
    void recordLineReplaced(int index, const std::string &oldText) override
    {
        replaced.push_back({index, oldText});
    }

    // The lines recorded as replaced in place, with their text before the change.
    std::vector<std::pair<int, std::string>> replaced;
};

} // namespace ruvize::testing
