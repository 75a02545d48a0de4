#include "document/line_layout.h"

namespace ruvize {
namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr std::size_t kWordColumn = 8;

bool isWordLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

bool formatLine(std::string &text, int *caretColumn)
{
    // The character the caret stands on (spaces skipped), followed through the rewrite.
    std::size_t marked = kNone;
    if (caretColumn && *caretColumn >= 0) {
        for (std::size_t i = static_cast<std::size_t>(*caretColumn); i < text.size(); ++i) {
            if (text[i] != ' ') {
                marked = i;
                break;
            }
        }
    }

    // One pass: blanks before a comment go, every word letter before it starts on the next
    // multiple of the word column, the comment is kept as written.
    std::string laidOut;
    laidOut.reserve(text.size() + kWordColumn * 4);
    const std::size_t comment = text.find('(');
    std::size_t newCaret = kNone;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i < comment) {
            if (c == ' ')
                continue;
            if (isWordLetter(c)) {
                std::size_t padded = (laidOut.size() + kWordColumn - 1) / kWordColumn * kWordColumn;
                if (padded > kMaxLineLength)
                    return false;
                laidOut.append(padded - laidOut.size(), ' ');
            }
        }
        if (i == marked)
            newCaret = laidOut.size();
        laidOut += c;
    }
    while (laidOut.size() > 1 && laidOut.back() == ' ')
        laidOut.pop_back();
    if (newCaret != kNone && newCaret >= laidOut.size())
        newCaret = kNone;
    if (laidOut.size() > kMaxLineLength)
        return false;

    text = std::move(laidOut);
    if (caretColumn)
        *caretColumn = static_cast<int>(newCaret == kNone ? text.size() : newCaret);
    return true;
}

} // namespace ruvize
