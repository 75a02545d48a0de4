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

    std::string compact;
    compact.reserve(text.size());
    std::size_t markedAt = kNone;
    std::size_t comment = text.find('(');
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i < comment && text[i] == ' ')
            continue;
        if (i == marked)
            markedAt = compact.size();
        compact += text[i];
    }
    while (compact.size() > 1 && compact.back() == ' ')
        compact.pop_back();
    if (markedAt != kNone && markedAt >= compact.size())
        markedAt = kNone;

    std::string laidOut;
    laidOut.reserve(compact.size() + kWordColumn * 4);
    std::size_t commentAt = compact.find('(');
    std::size_t newCaret = kNone;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        if (i < commentAt && isWordLetter(compact[i])) {
            std::size_t padded = (laidOut.size() + kWordColumn - 1) / kWordColumn * kWordColumn;
            if (padded > kMaxLineLength)
                return false;
            laidOut.append(padded - laidOut.size(), ' ');
        }
        if (i == markedAt)
            newCaret = laidOut.size();
        laidOut += compact[i];
    }
    if (laidOut.size() > kMaxLineLength)
        return false;

    text = std::move(laidOut);
    if (caretColumn)
        *caretColumn = static_cast<int>(newCaret == kNone ? text.size() : newCaret);
    return true;
}

} // namespace ruvize
