#pragma once

#include "interpreter/block_state.h"
#include "interpreter/code_unit.h"
#include "interpreter/modal_state.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ruvize {

class MessageBoxes;
class MotionExecutor;
class ProgramAccess;
class RunEditorLink;
class ToolEditor;
struct ToolData;

// Executes the program's blocks one at a time: reads the words, keeps the modal state (its
// only owner) and turns each block into commands to the motion executor.
class Interpreter {
public:
    // The block budget is the most blocks one run may execute (the settings' value).
    Interpreter(MotionExecutor &executor, MessageBoxes &messages,
                std::uint64_t blockBudget = kDefaultBlockBudget);
    virtual ~Interpreter();
    Interpreter(const Interpreter &) = delete;
    Interpreter &operator=(const Interpreter &) = delete;

    void setProgram(const ProgramAccess *program) { program_ = program; }
    void setEditor(RunEditorLink *editor) { editor_ = editor; }
    void setToolEditor(ToolEditor *tools) { toolEditor_ = tools; }
    void addCodeUnit(std::unique_ptr<CodeUnit> unit);
    void setCompensationUnit(std::unique_ptr<CompensationUnit> unit);

    // Executes the block at `line` (skipping blank and comment lines); on return `line`
    // designates the next line to execute. Nothing happens when there is no such line.
    void executeBlock(std::size_t &line);

    ModalState &modal() { return modal_; }
    const ModalState &modal() const { return modal_; }
    const char *errorMessage() const { return modal_.errorMessage; }
    MotionExecutor &executor() { return executor_; }
    const ProgramAccess *program() const { return program_; }
    MessageBoxes &messages() { return messages_; }
    RunEditorLink *editor() const { return editor_; }
    // The document line of the last block fetched; none before the first.
    bool hasExecutedBlock() const { return hasLastBlock_; }
    std::size_t lastBlockLine() const { return lastBlockLine_; }
    // Counts the runs begun; what a code unit learnt about the program holds for one run.
    std::uint64_t runCount() const { return runCount_; }

    // The most blocks one run may execute (subprogram repetitions and cycle passes included).
    static constexpr std::uint64_t kDefaultBlockBudget = 100000000;
    void setBlockBudget(std::uint64_t blocks) { blockBudget_ = blocks; }
    // For the code units, before repeating anything: whether `blocks` more blocks fit into the
    // budget of the run; when they do not, the block fails and nothing of it has run.
    bool fitsBlockBudget(std::uint64_t blocks);
    // Counts work that is not a block of its own (the passes of a cycle) against the budget.
    void chargeBlocks(std::uint64_t blocks) { blocksExecuted_ += blocks; }

    // For the code units: sets the error message of the block (a later one replaces it).
    void fail(const char *message);
    // After the current word: when the block ends there, marks it ended; otherwise reads the
    // next word, failing with the message when there is none. False on failure.
    bool nextWord(BlockState &block, const char *messageIfNone);
    // Scaled value of a length word (units factor).
    double length(double value) const { return value * modal_.unitsFactor; }

    // Messages of the block reader and of block execution.
    static constexpr const char *kEmptyLine = "ERROR : Empty line";
    static constexpr const char *kSequenceNumberRequired = "ERROR : SEQUENCE NUMBER required";
    static constexpr const char *kCodeWordRequired = "ERROR : CODE WORD required";
    static constexpr const char *kAdditionalCodeWord = "ERROR : Additional CODE WORD required";
    static constexpr const char *kBlockTooLong = "ERROR : Block too long";
    static constexpr const char *kXValueRequired = "ERROR : X value required";
    static constexpr const char *kYValueRequired = "ERROR : Y value required";
    static constexpr const char *kZValueRequired = "ERROR : Z value required";
    static constexpr const char *kArcPointsTooClose = "ERROR :  ARC start and end points too close";
    static constexpr const char *kArcRadiusTooSmall = "ERROR :  ARC radius too small";
    static constexpr const char *kRadiusMismatch = "ERROR : START and END RADIUS does not match";
    static constexpr const char *kXCodeWordRequired = "ERROR : X CODE WORD required";
    static constexpr const char *kToolOutOfRange = "Tool index is out of range.";
    static constexpr const char *kUnknownMCode = "ERROR : Unknown M code";
    static constexpr const char *kCharactersAfterM =
        "ERROR : Additional characters follow M CODE WORD";
    static constexpr const char *kUnknownGCode = "ERROR : Unknown G code";
    static constexpr const char *kProgramEndM02 = "M02 PROGRAM END";
    static constexpr const char *kProgramEndM30 = "M30 END OF PROGRAM";
    static constexpr const char *kProgrammedHalt = "M00 Programmed Halt";
    static constexpr const char *kNumberOutOfRange = "ERROR : Number out of range";
    static constexpr const char *kTooManyBlocks = "ERROR : Run would execute too many blocks";
    static constexpr const char *kSpindleSpeedOutOfRange = "ERROR : Spindle speed out of range";
    // What S may give, rounded: the range of the machine's 16-bit speed field.
    static constexpr int kLowestSpindleSpeed = -32768;
    static constexpr int kHighestSpindleSpeed = 32767;
    static constexpr const char *kCompensationUnavailable =
        "ERROR : Cutter compensation is not available";

protected:
    // A new run has executed no block yet.
    void forgetExecutedBlocks()
    {
        hasLastBlock_ = false;
        blocksExecuted_ = 0;
        ++runCount_;
    }

    ModalState modal_;

private:
    bool fetchBlock(std::size_t &line, BlockState &block);
    void failOnHugeNumber(const BlockState &block);
    [[nodiscard]] bool readHead(BlockState &block);
    [[nodiscard]] bool applySettingsCode(int code);
    [[nodiscard]] bool readAxisWords(BlockState &block);
    [[nodiscard]] bool readArcWords(BlockState &block);
    [[nodiscard]] bool readDwellWords(BlockState &block);
    [[nodiscard]] bool readTail(BlockState &block);
    [[nodiscard]] bool readMCode(BlockState &block);
    void execute(BlockState &block, std::size_t nextLine);
    void executeStraight(BlockState &block, std::size_t nextLine);
    void executeArc(BlockState &block, std::size_t nextLine);
    CodeUnit *unitFor(int code) const;
    // T: the tool becomes the next one, its data as the tool table has them.
    void selectTool(int tool, const ToolData &data);
    // M03, M04, M05 at the spindle speed in force.
    void switchSpindle(int direction);

    MotionExecutor &executor_;
    MessageBoxes &messages_;
    const ProgramAccess *program_ = nullptr;
    RunEditorLink *editor_ = nullptr;
    ToolEditor *toolEditor_ = nullptr;
    std::vector<std::unique_ptr<CodeUnit>> units_;
    std::unique_ptr<CompensationUnit> compensation_;
    bool hasLastBlock_ = false;
    std::size_t lastBlockLine_ = 0;
    std::uint64_t runCount_ = 0;
    std::uint64_t blockBudget_ = kDefaultBlockBudget;
    std::uint64_t blocksExecuted_ = 0;
};

} // namespace ruvize
