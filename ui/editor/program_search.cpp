/*
 * Finds a line number or a piece of text in the program and selects it in the editor. The dialog
 * fills the remembered query, the search runs over the document from the editor's caret, and the
 * match becomes the new selection or a message says why there is none. Since the selection leaves
 * the caret at the match's end, repeating the search moves on to the next match.
 */
#include "ui/editor/program_search.h"

#include "document/line_layout.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/editor/editor_window.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace ruvize {
namespace {

constexpr const char *kFindTemplate = "FIND_DIALOG";
constexpr int kQueryId = 100;
// The longest query: a program line holds no more.
constexpr std::size_t kQuerySize = kMaxLineLength + 1;

// The result is a view into the caller's text, which has to outlive it.
std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Changes ASCII letters only; other bytes must match exactly.
char upper(char ch)
{
    return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
}

// The first place at or after `from` in text where the upper-case needle stands, whatever the
// case of the text; npos when there is none.
std::size_t findIgnoringCase(std::string_view text, std::string_view needle, std::size_t from)
{
    // Without this the unsigned subtraction for the last possible start would wrap round to a huge
    // value.
    if (needle.size() > text.size())
        return std::string_view::npos;
    // The needle must not be empty here; findInLines returns before that can happen.
    const char first = needle.front();
    const char firstLower =
        first >= 'A' && first <= 'Z' ? static_cast<char>(first - 'A' + 'a') : first;
    const std::size_t last = text.size() - needle.size();
    for (std::size_t at = from; at <= last; ++at) {
        // The first letter is looked for with memchr, in both cases: most lines hold neither.
        const std::size_t upperAt = text.find(first, at);
        // npos is the largest value, so min picks whichever case does occur. For "G2" in "g1 G2"
        // the first candidate is 0, which fails on its second character, and the next is 3, which
        // matches.
        at = first == firstLower ? upperAt : std::min(upperAt, text.find(firstLower, at));
        if (at > last)
            return std::string_view::npos;
        std::size_t i = 1;
        while (i < needle.size() && upper(text[at + i]) == needle[i])
            ++i;
        if (i == needle.size())
            return at;
    }
    return std::string_view::npos;
}

void registerFindTemplate()
{
    DialogTemplate t{kFindTemplate, "Find", 320, 100, {}};
    t.controls.push_back(label("Word or line number", 14, 18, 130));
    t.controls.push_back(control(ControlKind::Edit, kQueryId, "", 150, 14, 150, 24));
    addOkCancel(t, 60, 60);
    registerDialogTemplate(t);
}

} // namespace

std::optional<SearchMatch> findInLines(const EditorDocument &lines, std::string_view query,
                                       TextPosition from)
{
    query = trimmed(query);
    if (query.empty())
        return std::nullopt;
    const int count = lines.lineCount();
    if (std::all_of(query.begin(), query.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        long long number = 0;
        const auto [end, error] =
            std::from_chars(query.data(), query.data() + query.size(), number);
        // A number too long for the type is reported as an error and ends like any other line that
        // does not exist.
        if (error != std::errc() || number < 1 || number > count)
            return std::nullopt;
        const int line = static_cast<int>(number - 1);
        return SearchMatch{{line, 0}, {line, static_cast<int>(lines.lineText(line).size())}};
    }
    std::string needle(query);
    std::transform(needle.begin(), needle.end(), needle.begin(), upper);
    // The inner max keeps the clamp's bounds in order when the document has no lines.
    const int startLine = std::clamp(from.line, 0, std::max(count - 1, 0));
    // Past the end the search goes on from the first line, and ends where it began.
    for (int k = 0; k <= count; ++k) {
        // The start line is visited twice, first from the caret and at the end from its beginning:
        // with 3 lines and a start at 1 the order is 1, 2, 0, 1. For an empty document the max
        // avoids a division by zero and the check below ends the loop.
        const int line = (startLine + k) % std::max(count, 1);
        if (line >= count)
            break;
        const std::string &text = lines.lineText(line);
        const std::size_t begin =
            k == 0 && from.line == line ? static_cast<std::size_t>(std::max(from.column, 0)) : 0;
        std::size_t at = findIgnoringCase(text, needle, begin);
        // The last round covers only what lies before the caret on its line.
        if (k == count && at != std::string_view::npos &&
            at >= static_cast<std::size_t>(std::max(from.column, 0)))
            at = std::string_view::npos;
        if (at != std::string_view::npos)
            return SearchMatch{{line, static_cast<int>(at)},
                               {line, static_cast<int>(at + needle.size())}};
    }
    return std::nullopt;
}

void FindCommand::find(EditorWindow &editor)
{
    registerFindTemplate();
    Dialog dialog(kFindTemplate);
    dialog.addField<TextField>(kQueryId, query_, kQuerySize);
    if (dialog.run(dialogs_) != kOkId)
        return;
    search(editor);
}

void FindCommand::findNext(EditorWindow &editor)
{
    // A query of blanks counts as none. find runs the search itself, hence the return.
    if (trimmed(query_).empty()) {
        find(editor);
        return;
    }
    search(editor);
}

void FindCommand::search(EditorWindow &editor)
{
    if (const std::optional<SearchMatch> match =
            findInLines(editor.document(), query_, editor.caret())) {
        editor.select(match->start, match->end);
        return;
    }
    const std::string query(trimmed(query_));
    if (query.empty())
        return;
    // A query of digits fails only when the number is outside 1 to the line count, so the message
    // gives that count.
    if (query.find_first_not_of("0123456789") == std::string::npos)
        messages_.inform("The program has no line " + query + ": it has " +
                         std::to_string(editor.document().lineCount()) + " lines.");
    else
        messages_.inform("Nothing in the program matches '" + query + "'.");
}

} // namespace ruvize
