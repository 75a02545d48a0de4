#pragma once

#include "interpreter/block_state.h"
#include "interpreter/interpreter.h"
#include "interpreter/word_numbers.h"

namespace ruvize {

// Moves a code unit's reading on past the current word. When the block ends here it is
// complete if `mayEnd`, else it fails with "ERROR : Additional CODE WORD required", as it does
// when the next word cannot be read.
inline bool stepPastWord(Interpreter &interpreter, BlockState &block, bool mayEnd)
{
    if (block.reader.atBlockEnd() && !mayEnd) {
        interpreter.fail(Interpreter::kAdditionalCodeWord);
        return false;
    }
    return interpreter.nextWord(block, Interpreter::kAdditionalCodeWord);
}

// The current word, when the block goes on and the word has this letter.
inline bool wordIs(const BlockState &block, char letter)
{
    return !block.ended && block.word.letter == letter;
}

// Whether the block writes its motion code itself (after its sequence number and settings
// codes) rather than inheriting it: a block of tail words only, such as N40M02 after a cycle,
// must not be taken for another cycle or call.
inline bool blockNamesCode(const BlockState &block)
{
    BlockReader reader;
    // The text was loaded once already to read this block, so it loads again.
    (void)reader.load(block.reader.text());
    Word word;
    if (!reader.readWord(word) || !reader.readWord(word))
        return false;
    while (word.letter == 'G') {
        const int code = truncatedCode(word.value);
        if (code == block.code)
            return true;
        if (!reader.readWord(word))
            return false;
    }
    return false;
}

} // namespace ruvize
