#pragma once

#include "nc/vocabulary.h"

#include <cstddef>

namespace ruvize {

class Interpreter;
struct BlockState;

// A family of motion codes carried out by its own unit (cycles, subprograms). The interpreter
// reads the block's sequence number, settings codes and G word, hands the block to the unit
// for the code's own words, reads the tail words (F, S, T, M) and then lets the unit execute.
class CodeUnit {
public:
    virtual ~CodeUnit() = default;
    virtual bool handles(int code) const = 0;
    // The current word is the first after the G word, or the first axis word when the block
    // repeats the modal code. Read with Interpreter::nextWord; set block.ended when nothing
    // more may follow. False after Interpreter::fail.
    [[nodiscard]] virtual bool readWords(Interpreter &interpreter, BlockState &block) = 0;
    // After the tail words, when the block has no error.
    virtual void execute(Interpreter &interpreter, BlockState &block) = 0;
};

// Cutter radius compensation of XY moves while G41 or G42 is in force. nextLine designates
// the line after the block, where the look-ahead starts. Both operations send the compensated
// moves to the executor themselves; false after Interpreter::fail.
class CompensationUnit {
public:
    virtual ~CompensationUnit() = default;
    // A straight move to `end`, as a rapid move or at the feed rate.
    virtual bool compensateLine(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                                bool rapid) = 0;
    // An arc round `centre`; code is 2 or 3.
    virtual bool compensateArc(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                               const Point3 &centre, double endAngle, double radius, int code) = 0;
};

} // namespace ruvize
