#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ruvize {

// One word of a block: a capital letter and its number.
struct Word {
    char letter = 0;
    double value = 0.0;
};

// The text of one block with every blank removed, and a read position into it.
class BlockReader {
public:
    // Characters a block may hold (the terminator is not stored).
    static constexpr std::size_t kCapacity = 399;

    // Copies the line without its blanks, up to a comment's parenthesis; false when the rest does
    // not fit (nothing is lost silently: the caller refuses the block).
    [[nodiscard]] bool load(std::string_view line);
    // Reads the number at the position: optional sign, digits with an optional point,
    // optional exponent; the longest such prefix. Returns the characters used (0: none).
    static std::size_t parseNumber(const char *text, std::size_t length, double &value);

    // A capital letter followed by a number: the word, and the position moves behind it.
    // Otherwise false and the position stays. A number too large for a double (X1e309) is no
    // word either: it is remembered, so that the block fails saying why.
    [[nodiscard]] bool readWord(Word &word)
    {
        if (position_ >= length_)
            return false;
        const char letter = text_[position_];
        if (letter < 'A' || letter > 'Z')
            return false;
        const std::size_t used =
            parseNumber(text_ + position_ + 1, length_ - position_ - 1, word.value);
        if (used == 0)
            return false;
        if (!std::isfinite(word.value)) {
            numberOutOfRange_ = true;
            return false;
        }
        word.letter = letter;
        position_ = static_cast<std::uint16_t>(position_ + 1 + used);
        return true;
    }
    bool atBlockEnd() const { return position_ >= length_; }
    bool isEmptyBlock() const { return length_ == 0 || text_[0] == '('; }
    // The line went on with a comment after the block's words.
    bool endsAtComment() const { return endsAtComment_; }
    // A word of this block had a number beyond the range of a double.
    bool numberOutOfRange() const { return numberOutOfRange_; }
    std::uint16_t position() const { return position_; }
    std::string_view text() const { return {text_, length_}; }

private:
    char text_[kCapacity + 1]; // filled by load(); not cleared per block (hot path)
    std::size_t length_ = 0;
    std::uint16_t position_ = 0;
    bool endsAtComment_ = false;
    bool numberOutOfRange_ = false;
};

} // namespace ruvize
