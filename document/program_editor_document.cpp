/*
 * Passes an editor's line changes on to the program and lays text out with formatLine before it is
 * judged or stored. The check works on copies and storing repeats the same layout, so a caller can
 * ask first and lose nothing on a refusal.
 */
#include "document/program_editor_document.h"

#include "document/line_layout.h"

namespace ruvize {

bool ProgramEditorDocument::fitsLine(const std::string &text, const int *caretColumn) const
{
    // formatLine works in place, so it gets copies of text and caret; without a caret it gets
    // null, not the 0.
    std::string laidOut = text;
    int caret = caretColumn ? *caretColumn : 0;
    return formatLine(laidOut, caretColumn ? &caret : nullptr);
}

void ProgramEditorDocument::storeLine(int index, const std::string &text, int *caretColumn)
{
    std::string laidOut = text;
    if (!formatLine(laidOut, caretColumn)) {
        // The editor checks first; should a line still not fit, it is never stored longer
        // than a line holds.
        laidOut.resize(kMaxLineLength);
        if (caretColumn && *caretColumn > static_cast<int>(kMaxLineLength))
            *caretColumn = static_cast<int>(kMaxLineLength);
    }
    program_.replaceLine(index, std::move(laidOut));
}

bool ProgramEditorDocument::insertLineAt(int index, const std::string &text, LineHistory history)
{
    return program_.insertLineAt(index, text, LineNumbering::Plain, history);
}

bool ProgramEditorDocument::deleteLine(int index, LineHistory history)
{
    return program_.deleteLineAt(index, history);
}

void ProgramEditorDocument::recordEditorKey(int line, int column, char undoKey)
{
    // Where char is signed, the cast keeps a byte such as 0xE9 as 233 instead of -23.
    program_.recordEditorKey(line, column, static_cast<std::uint8_t>(undoKey));
}

void ProgramEditorDocument::recordLineReplaced(int index, const std::string &oldText)
{
    program_.recordLineReplaced(index, oldText);
}

} // namespace ruvize
