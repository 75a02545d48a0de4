#include "interpreter/cycle_units.h"
#include "interpreter/word_numbers.h"

#include "interpreter/block_reader.h"
#include "interpreter/motion_executor.h"
#include "interpreter/program_access.h"
#include "interpreter/subprogram_scanner.h"
#include "interpreter/word_steps.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace ruvize {

namespace {

constexpr const char *rRequiredMessage = "ERROR : R CODE WORD required";
constexpr const char *cRequiredMessage = "ERROR : C CODE WORD required";
constexpr const char *afterG57Message = "ERROR : Additional CODE WORDS after G57 not allowed";
constexpr const char *afterG59Message = "ERROR : Additional CODE WORDS after G59 are not allowed";
constexpr const char *unmatchedMessage = "G57 not matched with closing G58";
constexpr const char *notFoundMessage = "G59 Subprogram could not be found";
constexpr const char *endNotFoundMessage = "G59 end of subprogram could not be found";
constexpr const char *tooDeepMessage = "ERROR : Subprogram calls nested too deeply";

// Calls within calls beyond this are taken for a subprogram that calls itself; stopping here
// keeps the stack safe and the message clear.
constexpr int maximumDepth = 64;

bool isEmptyLine(const ProgramAccess &program, std::size_t line)
{
    BlockReader reader;
    return reader.load(program.line(line)) && reader.isEmptyBlock();
}

class Subprograms final : public CodeUnit {
public:
    bool handles(int code) const override { return code >= 57 && code <= 59; }

    bool readWords(Interpreter &interpreter, BlockState &block) override
    {
        // The code stays modal, but only a block that writes it defines, ends or calls.
        act_ = blockNamesCode(block);
        if (!act_)
            return true;
        if (block.code == 58) {
            // G58 and one more word is accepted (and does nothing); more is refused.
            if (!block.reader.atBlockEnd()) {
                interpreter.fail(Interpreter::kAdditionalCodeWord);
                return false;
            }
            block.ended = true;
            return true;
        }
        if (!wordIs(block, 'R')) {
            interpreter.fail(rRequiredMessage);
            return false;
        }
        label_ = roundedValue(block.word.value);
        count_ = 1;
        if (block.code == 57) {
            if (!block.reader.atBlockEnd()) {
                interpreter.fail(afterG57Message);
                return false;
            }
            block.ended = true;
            return true;
        }
        if (!block.reader.atBlockEnd()) {
            if (!block.reader.readWord(block.word) || block.word.letter != 'C') {
                interpreter.fail(cRequiredMessage);
                return false;
            }
            count_ = roundedValue(block.word.value);
            if (!block.reader.atBlockEnd()) {
                interpreter.fail(afterG59Message);
                return false;
            }
        }
        block.ended = true;
        return true;
    }

    void execute(Interpreter &interpreter, BlockState &block) override
    {
        if (!act_)
            return;
        if (block.code == 57)
            skipDefinition(interpreter, block);
        else if (block.code == 59)
            call(interpreter, label_, count_);
    }

private:
    // The normal flow jumps over a definition to the line after its G58.
    static void skipDefinition(Interpreter &interpreter, BlockState &block)
    {
        const std::size_t count = interpreter.program()->lineCount();
        int nesting = 1;
        for (std::size_t line = block.nextLine; line < count; ++line) {
            scanMarker(interpreter, line, nesting);
            if (nesting == 0) {
                block.nextLine = line + 1;
                return;
            }
        }
        block.nextLine = count;
        interpreter.fail(unmatchedMessage);
    }

    void call(Interpreter &interpreter, int label, int repetitions)
    {
        const Definitions &definitions = definitionsOf(interpreter);
        const auto start = definitions.firstStart.find(label);
        if (start == definitions.firstStart.end()) {
            interpreter.fail(notFoundMessage);
            return;
        }
        const auto end = definitions.endOf.find(start->second);
        if (end == definitions.endOf.end()) {
            interpreter.fail(endNotFoundMessage);
            return;
        }
        // A malformed marker on the way to the end ends the run with its message, as when the
        // scan meets it.
        if (const char *message = definitions.lastMessage[end->second]) {
            interpreter.fail(message);
            return;
        }
        // The blocks the whole call would execute are known before it starts: a call that
        // would run past the budget of the run is refused before anything of it moves.
        std::vector<std::size_t> open;
        const std::uint64_t cost = saturatingProduct(
            static_cast<std::uint64_t>(std::max(repetitions, 0)),
            std::max<std::uint64_t>(1, blocksOfBody(interpreter, start->second, open)));
        if (!interpreter.fitsBlockBudget(cost))
            return;
        run(interpreter, start->second, end->second, repetitions);
    }

    static std::uint64_t saturatingProduct(std::uint64_t a, std::uint64_t b)
    {
        constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        return b != 0 && a > most / b ? most : a * b;
    }

    // The blocks that one pass through a definition's body executes: one per block line, a
    // nested definition as its G57 line alone (it is skipped), and a call as itself plus its
    // repetitions of the called body. A definition already being counted (one that calls
    // itself) counts once; the nesting limit stops that call when it runs.
    std::uint64_t blocksOfBody(Interpreter &interpreter, std::size_t start,
                               std::vector<std::size_t> &open)
    {
        const Definitions &definitions = definitions_;
        const auto end = definitions.endOf.find(start);
        if (end == definitions.endOf.end() ||
            std::find(open.begin(), open.end(), start) != open.end())
            return 1;
        open.push_back(start);
        const ProgramAccess &program = *interpreter.program();
        constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        std::uint64_t blocks = 0;
        for (std::size_t line = start + 1; line < end->second; ++line) {
            if (isEmptyLine(program, line))
                continue;
            std::uint64_t cost = 1;
            if (const auto nested = definitions.endOf.find(line);
                nested != definitions.endOf.end()) {
                line = nested->second;
            } else if (const std::optional<CallWords> called = callOn(program, line)) {
                const auto target = definitions.firstStart.find(called->label);
                if (target != definitions.firstStart.end()) {
                    const std::uint64_t inner =
                        std::max<std::uint64_t>(1, blocksOfBody(interpreter, target->second, open));
                    cost = saturatingProduct(static_cast<std::uint64_t>(std::max(called->count, 0)),
                                             inner);
                    cost = cost == most ? most : cost + 1;
                }
            }
            blocks = most - blocks < cost ? most : blocks + cost;
        }
        open.pop_back();
        return blocks;
    }

    struct CallWords {
        int label = 0;
        int count = 1;
    };

    // The label and count of a G59 block, read without executing it.
    static std::optional<CallWords> callOn(const ProgramAccess &program, std::size_t line)
    {
        BlockReader reader;
        Word word;
        if (!reader.load(program.line(line)) || !reader.readWord(word) || word.letter != 'N')
            return std::nullopt;
        while (reader.readWord(word) && word.letter == 'G') {
            const int code = truncatedCode(word.value);
            if (code == 59) {
                CallWords call;
                if (!reader.readWord(word) || word.letter != 'R')
                    return std::nullopt;
                call.label = roundedValue(word.value);
                if (reader.readWord(word) && word.letter == 'C')
                    call.count = roundedValue(word.value);
                return call;
            }
            if (!isSettingsCode(code))
                return std::nullopt;
        }
        return std::nullopt;
    }

    static bool isSettingsCode(int code)
    {
        switch (code) {
        case 17:
        case 18:
        case 19:
        case 40:
        case 41:
        case 42:
        case 70:
        case 71:
        case 90:
        case 91:
        case 94:
        case 95:
            return true;
        default:
            return false;
        }
    }

    void run(Interpreter &interpreter, std::size_t start, std::size_t end, int repetitions)
    {
        const ProgramAccess &program = *interpreter.program();
        if (depth_ >= maximumDepth) {
            interpreter.fail(tooDeepMessage);
            return;
        }
        ++depth_;
        for (int k = 0; k < repetitions && !stopped(interpreter); ++k) {
            std::size_t line = start + 1;
            while (!stopped(interpreter)) {
                // Blank lines before the end are passed here, so that the block reader never
                // runs on into the closing G58.
                while (line < end && isEmptyLine(program, line))
                    ++line;
                if (line >= end)
                    break;
                interpreter.executeBlock(line);
            }
        }
        --depth_;
    }

    // Where each subprogram begins and ends, found by one scan of the program per run: a call
    // then costs no scan of its own, so calls of a definition at the bottom of a long program
    // stay cheap. The first G57 of a label is its start; its end is the G58 where the nesting
    // counted from it returns to 0.
    struct Definitions {
        const ProgramAccess *program = nullptr;
        std::size_t lineCount = 0;
        std::uint64_t run = 0;
        std::unordered_map<int, std::size_t> firstStart;
        std::unordered_map<std::size_t, std::size_t> endOf;
        // The message of the last malformed marker up to each line; null: none.
        std::vector<const char *> lastMessage;
    };

    const Definitions &definitionsOf(Interpreter &interpreter)
    {
        const ProgramAccess &program = *interpreter.program();
        if (definitions_.program == &program && definitions_.lineCount == program.lineCount() &&
            definitions_.run == interpreter.runCount())
            return definitions_;
        Definitions found;
        found.program = &program;
        found.lineCount = program.lineCount();
        found.run = interpreter.runCount();
        found.lastMessage.resize(found.lineCount, nullptr);
        std::vector<std::size_t> open;
        const char *last = nullptr;
        for (std::size_t line = 0; line < found.lineCount; ++line) {
            int nesting = 0;
            const char *message = nullptr;
            const SubprogramMarker marker = readMarker(program, line, nesting, message);
            if (message)
                last = message;
            found.lastMessage[line] = last;
            if (marker.kind == 57) {
                found.firstStart.emplace(marker.label, line);
                open.push_back(line);
            } else if (marker.kind == 58 && !open.empty()) {
                found.endOf.emplace(open.back(), line);
                open.pop_back();
            }
        }
        definitions_ = std::move(found);
        return definitions_;
    }

    static bool stopped(Interpreter &interpreter)
    {
        return interpreter.errorMessage() || interpreter.executor().faultPending();
    }

    Definitions definitions_;
    bool act_ = false;
    int label_ = 0;
    int count_ = 1;
    int depth_ = 0;
};

} // namespace

std::unique_ptr<CodeUnit> makeSubprograms()
{
    return std::make_unique<Subprograms>();
}

} // namespace ruvize
