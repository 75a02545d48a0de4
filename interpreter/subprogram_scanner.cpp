/*
 * Looks at the opening words of one program line for a subprogram marker and keeps the nesting
 * count that the caller carries from line to line. One function returns a malformed marker's
 * message to the caller; the other wraps it and fails the interpreter instead.
 */
#include "interpreter/subprogram_scanner.h"
#include "interpreter/word_numbers.h"

#include "interpreter/block_reader.h"
#include "interpreter/interpreter.h"
#include "interpreter/program_access.h"

namespace ruvize {

SubprogramMarker scanMarker(Interpreter &interpreter, std::size_t line, int &nesting)
{
    const ProgramAccess *program = interpreter.program();
    if (!program)
        return {};
    // Must start as null, since readMarker writes it only on an error.
    const char *message = nullptr;
    const SubprogramMarker marker = readMarker(*program, line, nesting, message);
    if (message)
        interpreter.fail(message);
    return marker;
}

SubprogramMarker readMarker(const ProgramAccess &program, std::size_t line, int &nesting,
                            const char *&message)
{
    SubprogramMarker marker;
    if (line >= program.lineCount())
        return marker;
    BlockReader reader;
    // A line too long to hold is refused when it is executed; it marks nothing.
    if (!reader.load(program.line(line)) || reader.isEmptyBlock())
        return marker;
    Word word;
    if (!reader.readWord(word)) {
        message = scannerCodeWordMessage;
        return marker;
    }
    // A leading N word is passed over, so "N10 G57 R3" gives kind 57 and label 3.
    if (word.letter == 'N' && !reader.readWord(word)) {
        message = scannerCodeWordMessage;
        return marker;
    }
    if (word.letter != 'G')
        return marker;
    const int code = truncatedCode(word.value);
    if (code == 57) {
        marker.kind = 57;
        // Counted before the R word is checked, so a faulty G57 still pairs with its G58.
        ++nesting;
        if (!reader.readWord(word)) {
            message = scannerMissingRMessage;
            return marker;
        }
        if (word.letter != 'R') {
            message = scannerRMessage;
            return marker;
        }
        marker.label = roundedValue(word.value);
        if (!reader.atBlockEnd())
            message = scannerAfterG57Message;
    } else if (code == 58) {
        marker.kind = 58;
        // A caller starting at 1 inside a definition sees 2 at an inner G57, 1 at its G58 and 0 at
        // its own end.
        --nesting;
        if (!reader.atBlockEnd())
            message = scannerAfterG58Message;
    }
    return marker;
}

} // namespace ruvize
