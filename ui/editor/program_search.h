#pragma once

#include "document/editor_document.h"
#include "platform/dialog_host.h"
#include "platform/message_box.h"

#include <optional>
#include <string>
#include <string_view>

namespace ruvize {

class EditorWindow;

// Where a search found its text: from start up to (not including) end, on one line.
struct SearchMatch {
    TextPosition start;
    TextPosition end;
};

// Edit > Find in the program's lines. A query of digits only is a line number (1 for the first
// line): the match is that whole line. Any other query is text, found regardless of case at or
// after `from`, and from the first line on when the end is reached without it; blanks at its
// ends are not part of it. None when nothing matches (or the query is empty).
std::optional<SearchMatch> findInLines(const EditorDocument &lines, std::string_view query,
                                       TextPosition from);

// The Find and Find next commands of the Edit menu: the last query is remembered for F3.
class FindCommand {
public:
    FindCommand(DialogHost &dialogs, MessageBoxes &messages)
        : dialogs_(dialogs), messages_(messages)
    {
    }
    // Asks for the query (the last one filled in), then finds it from the editor's caret.
    void find(EditorWindow &editor);
    // Finds the last query again from the caret; asks for one when there is none yet.
    void findNext(EditorWindow &editor);

private:
    void search(EditorWindow &editor);

    DialogHost &dialogs_;
    MessageBoxes &messages_;
    std::string query_;
};

} // namespace ruvize
