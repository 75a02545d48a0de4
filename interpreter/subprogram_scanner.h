#pragma once

#include <cstddef>

namespace ruvize {

class Interpreter;

// What the line scanner found on one line.
struct SubprogramMarker {
    int kind = 0;   // 57 (definition begins), 58 (definition ends) or 0 (neither)
    int label = -1; // the label of a G57
};

// Reads the line at `line` without executing it and reports a G57 or G58 on it, raising
// `nesting` at G57 and lowering it at G58. A malformed marker sets the interpreter's error
// message (without the "ERROR : " prefix) but still counts, so a scan in progress goes on.
SubprogramMarker scanMarker(Interpreter &interpreter, std::size_t line, int &nesting);

class ProgramAccess;

// The same reading of one line, reporting a malformed marker's message in `message` (left
// unchanged when there is none) instead of setting it.
SubprogramMarker readMarker(const ProgramAccess &program, std::size_t line, int &nesting,
                            const char *&message);

inline constexpr const char *scannerCodeWordMessage = "CODE WORD required";
inline constexpr const char *scannerMissingRMessage = "Additional R CODE WORD required";
inline constexpr const char *scannerRMessage = "R CODE WORD required";
inline constexpr const char *scannerAfterG57Message = "Additional CODE WORDS after G57 not allowed";
inline constexpr const char *scannerAfterG58Message = "Additional CODE WORDS after G58 not allowed";

} // namespace ruvize
