#include "document/line_layout.h"

#include <algorithm>

namespace ruvize {
namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr std::size_t kWordColumn = 8;

bool isWordLetter(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

bool isLaidOut(std::string_view text)
{
    if (text.size() > kMaxLineLength || (text.size() > 1 && text.back() == ' '))
        return false;
    const std::size_t end = std::min(text.find('('), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == ' ') {
            // Blanks are only the padding that brings the next word to its column.
            const std::size_t column = (i + kWordColumn - 1) / kWordColumn * kWordColumn;
            if (column == i || column >= end || !isWordLetter(text[column]))
                return false;
            for (std::size_t blank = i + 1; blank < column; ++blank)
                if (text[blank] != ' ')
                    return false;
            i = column;
        } else if (isWordLetter(text[i]) && i % kWordColumn != 0) {
            return false;
        }
    }
    return true;
}

bool formatLine(std::string &text, int *caretColumn)
{
    // Lines read from a program file are laid out already; checking is cheaper than laying
    // them out again.
    if (!caretColumn && isLaidOut(text))
        return true;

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
    // multiple of the word column, the comment is kept as written. Each character gains at
    // most the padding of one word column, which bounds the laid-out length.
    std::string laidOut(text.size() * kWordColumn, ' ');
    std::size_t size = 0;
    const std::size_t comment = text.find('(');
    std::size_t newCaret = kNone;
    std::size_t laidOutComment = kNone;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i < comment) {
            if (c == ' ')
                continue;
            if (isWordLetter(c)) {
                const std::size_t padded = (size + kWordColumn - 1) / kWordColumn * kWordColumn;
                if (padded > kMaxLineLength)
                    return false;
                size = padded; // the buffer is blank already
            }
        }
        if (i == marked)
            newCaret = size;
        if (i == comment)
            laidOutComment = size;
        laidOut[size++] = c;
    }
    // A caret inside the comment stands after the blanks being typed there: they are the
    // comment's own and stay, even at the end of the line.
    std::size_t keep = 1;
    if (caretColumn && laidOutComment != kNone && *caretColumn > static_cast<int>(comment))
        keep = laidOutComment + std::min<std::size_t>(*caretColumn, text.size()) - comment;
    while (size > keep && laidOut[size - 1] == ' ')
        --size;
    laidOut.resize(size);
    if (newCaret != kNone && newCaret >= size)
        newCaret = kNone;
    if (size > kMaxLineLength)
        return false;

    text = std::move(laidOut);
    if (caretColumn)
        *caretColumn = static_cast<int>(newCaret == kNone ? text.size() : newCaret);
    return true;
}

} // namespace ruvize
