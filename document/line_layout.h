#pragma once

#include <string>
#include <string_view>

namespace ruvize {

// A stored program line holds at most this many characters.
inline constexpr std::size_t kMaxLineLength = 119;

// Rewrites a program line into the program's layout: spaces dropped up to the comment (which
// starts at the first '(' and runs to the end of the line, kept as typed), trailing spaces
// removed, and every capital letter outside the comment moved to the next column that is a
// multiple of 8. When caretColumn is given, it is moved along with the first non-space
// character at or after it (or to the end of the line when there is none); a caret inside the
// comment keeps the blanks before it, so a blank being typed at the end is not lost.
//
// Returns false, leaving text and caret untouched, when the laid-out line would be longer
// than kMaxLineLength: callers refuse such an edit rather than store a cut line.
bool formatLine(std::string &text, int *caretColumn = nullptr);

// Whether the line is in the program's layout already, so formatLine would leave it as it is.
bool isLaidOut(std::string_view text);

} // namespace ruvize
