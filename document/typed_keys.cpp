/*
 * Turns single keystrokes into edits of whole lines. Each key takes a copy of the line's text,
 * builds the new text, has the document check the length where the text may have grown, and stores
 * it. A successful edit ends in changed(), which records the key that reverses it at the new
 * caret; replay() sends such a key back through the same methods. Apart from the document there is
 * no state, so positions hold only until the next edit.
 */
#include "document/typed_keys.h"

#include <algorithm>

namespace ruvize {

// Call this after the lines are stored, with the caret as the edit leaves it, because the undo key
// is replayed there: a character typed at column 2 leaves the caret at 3, where Backspace removes
// it.
KeyEdit TypedKeys::changed(KeyEffect effect, TextPosition caret, char undoKey)
{
    document_.recordEditorKey(caret.line, caret.column, undoKey);
    return {effect, caret};
}

KeyEdit TypedKeys::character(TextPosition at, char ch)
{
    if (!lineExists(at.line)) {
        const int index = std::min(at.line + 1, document_.lineCount());
        // The insertion is recorded by itself because the Backspace recorded below only empties
        // the new line; at column 1 it does not take the line away.
        if (!document_.insertLineAt(index, std::string(1, ch), LineHistory::Record))
            return {KeyEffect::None, at};
        return changed(KeyEffect::LineChanged, {index, 1}, kBackspaceKey);
    }
    std::string text = document_.lineText(at.line);
    int column;
    if (at.column < static_cast<int>(text.size())) {
        text.insert(text.begin() + at.column, ch);
        column = at.column + 1;
    } else {
        text += ch;
        // The gap is not filled with spaces: typing at column 10 after a text of 3 characters puts
        // the character at index 3 and the caret at 4.
        column = static_cast<int>(text.size());
    }
    if (!document_.fitsLine(text, &column))
        return {KeyEffect::Refused, at};
    document_.storeLine(at.line, text, &column);
    return changed(KeyEffect::LineChanged, {at.line, column}, kBackspaceKey);
}

KeyEdit TypedKeys::backspace(TextPosition at)
{
    if (!lineExists(at.line))
        return {KeyEffect::None, at};
    const std::string text = document_.lineText(at.line);
    if (at.column > static_cast<int>(text.size()))
        return {KeyEffect::None, at};
    if (at.column > 0) {
        std::string shortened = text;
        const char undoKey = shortened[at.column - 1];
        shortened.erase(at.column - 1, 1);
        int column = at.column - 1;
        document_.storeLine(at.line, shortened, &column);
        // The line is read back because storing may have changed its spacing, so the caret must be
        // judged against the stored text, not the shortened copy.
        const std::string &now = document_.lineText(at.line);
        const std::size_t bracket = now.find('(');
        // Inside a comment the spaces are the operator's own; elsewhere the caret steps back
        // over the layout's padding to the end of the previous word.
        const bool inComment = bracket != std::string::npos && static_cast<int>(bracket) <= column;
        if (!inComment)
            while (column > 0 && column <= static_cast<int>(now.size()) && now[column - 1] == ' ')
                --column;
        return changed(KeyEffect::LineChanged, {at.line, column}, undoKey);
    }
    if (at.line == 0)
        return {KeyEffect::None, at};
    const std::string above = document_.lineText(at.line - 1);
    const std::string joined = above + text;
    if (!document_.fitsLine(joined, nullptr))
        return {KeyEffect::Refused, at};
    int column = static_cast<int>(above.size());
    // The length was checked before this point, so a refused join leaves both lines whole.
    // Deleting the lower line does not shift the index of the upper one. The caret goes to the
    // seam, where Enter splits the line again: joining "G1" and "X5" starts from column 2.
    document_.deleteLine(at.line, LineHistory::LeftToKey);
    document_.storeLine(at.line - 1, joined, &column);
    return changed(KeyEffect::LinesChanged, {at.line - 1, column}, kEnterKey);
}

KeyEdit TypedKeys::deleteForward(TextPosition at)
{
    if (!lineExists(at.line))
        return {KeyEffect::None, at};
    const std::string text = document_.lineText(at.line);
    const int length = static_cast<int>(text.size());
    if (at.column < length) {
        std::string shortened = text;
        const char undoKey = shortened[at.column];
        shortened.erase(at.column, 1);
        int column = at.column;
        document_.storeLine(at.line, shortened, &column);
        // Recorded like Backspace, so that Undo of earlier keys finds the text where they
        // left it.
        return changed(KeyEffect::LineChanged, {at.line, column}, undoKey);
    }
    if (!lineExists(at.line + 1))
        return {KeyEffect::None, at};
    const std::string joined = text + document_.lineText(at.line + 1);
    if (!document_.fitsLine(joined, nullptr))
        return {KeyEffect::Refused, at};
    // The seam is the end of the text, not the caret, which may stand further right in the virtual
    // space.
    int column = length;
    document_.deleteLine(at.line + 1, LineHistory::LeftToKey);
    document_.storeLine(at.line, joined, &column);
    return changed(KeyEffect::LinesChanged, {at.line, column}, kEnterKey);
}

KeyEdit TypedKeys::enter(TextPosition at)
{
    std::string text;
    std::string rest;
    bool splits = false;
    if (lineExists(at.line)) {
        text = document_.lineText(at.line);
        // A caret exactly at the end still counts as a split, with an empty rest; beyond the end,
        // or with no line there, rest stays empty and no existing line is rewritten.
        if (at.column <= static_cast<int>(text.size())) {
            rest = text.substr(at.column);
            if (!document_.fitsLine(rest, nullptr))
                return {KeyEffect::Refused, at};
            splits = true;
        }
    }
    const int index = std::min(at.line + 1, document_.lineCount());
    // The new line first: should it be refused, the line being split is still whole. The key
    // record undoes the split as a whole.
    if (!document_.insertLineAt(index, rest, LineHistory::LeftToKey))
        return {KeyEffect::Refused, at};
    if (splits)
        document_.storeLine(at.line, text.substr(0, at.column), nullptr);
    return changed(KeyEffect::LinesChanged, {index, 0}, kBackspaceKey);
}

KeyEdit TypedKeys::replay(TextPosition at, std::uint8_t key)
{
    switch (key) {
    case kBackspaceKey:
        return backspace(at);
    case kEnterKey:
        return enter(at);
    default:
        return character(at, static_cast<char>(key));
    }
}

} // namespace ruvize
