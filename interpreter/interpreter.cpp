/*
 * Runs one program block per executeBlock call, turning its words into changes of the modal state
 * and commands to the motion executor. A BlockState made for that call carries the reader, the
 * current word, the start and the target from fetchBlock through readHead, the word readers and
 * readTail, then to execute or to a code unit. Words are taken left to right in a fixed order, and
 * a word that no reader takes fails the block in readTail. Modes, feed, tool and programmed
 * position outlive the block in modal_. A failure is a false return plus modal_.errorMessage, and
 * M02 and M30 end the run by the same route.
 */
#include "interpreter/interpreter.h"
#include "interpreter/word_numbers.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/motion_executor.h"
#include "interpreter/program_access.h"
#include "interpreter/run_displays.h"
#include "platform/message_box.h"

#include <cmath>
#include <cstring>

namespace ruvize {
namespace {

// Stored as the motion code after a one-shot code such as G04 or G50, so that a following block of
// bare axis words has no move to repeat.
constexpr int kNoCode = -1;
bool isAxis(char letter)
{
    return letter == 'X' || letter == 'Y' || letter == 'Z';
}

} // namespace

// Keeps references to the executor and the message boxes, so both must outlive the interpreter.
Interpreter::Interpreter(MotionExecutor &executor, MessageBoxes &messages,
                         std::uint64_t blockBudget)
    : executor_(executor), messages_(messages), blockBudget_(blockBudget)
{
}

bool Interpreter::fitsBlockBudget(std::uint64_t blocks)
{
    // Compared by subtraction because blocksExecuted_ + blocks could wrap round. With a budget of
    // 100 and 98 executed, 2 more fit (98 <= 98) and 3 do not (98 <= 97 fails). The first test
    // keeps the subtraction from going below zero.
    if (blocks <= blockBudget_ && blocksExecuted_ <= blockBudget_ - blocks)
        return true;
    fail(kTooManyBlocks);
    return false;
}

Interpreter::~Interpreter() = default;

void Interpreter::addCodeUnit(std::unique_ptr<CodeUnit> unit)
{
    // Takes ownership. The order of adding matters when two units handle the same code, as unitFor
    // returns the first match.
    units_.push_back(std::move(unit));
}

void Interpreter::setCompensationUnit(std::unique_ptr<CompensationUnit> unit)
{
    compensation_ = std::move(unit);
}

CodeUnit *Interpreter::unitFor(int code) const
{
    // The pointer returned stays owned by units_; null means that no unit handles the code.
    for (const auto &unit : units_)
        if (unit->handles(code))
            return unit.get();
    return nullptr;
}

void Interpreter::fail(const char *message)
{
    // Keeps the pointer without copying the text, so the message must outlive the modal state's
    // use of it; the string constants of the class do.
    modal_.errorMessage = message;
}

bool Interpreter::nextWord(BlockState &block, const char *messageIfNone)
{
    if (block.reader.atBlockEnd()) {
        // Success with no new word: block.word still holds the old one, so callers have to test
        // block.ended before they look at the letter.
        block.ended = true;
        return true;
    }
    if (!block.reader.readWord(block.word)) {
        fail(messageIfNone);
        return false;
    }
    return true;
}

// Called once a block has stopped. The end of the program is spared, because its message is the
// result of the run and not a fault to be replaced.
void Interpreter::failOnHugeNumber(const BlockState &block)
{
    // The word reader stopped at the number, so the message of that place would only say that
    // a word is missing; the number is the fault.
    if (block.reader.numberOutOfRange() && !modal_.runEnded)
        fail(kNumberOutOfRange);
}

// Finds the next line with something to execute and leaves `line` just behind it. False without a
// message means that there is no program or no further line; false with kBlockTooLong means that
// the line did not fit the reader.
bool Interpreter::fetchBlock(std::size_t &line, BlockState &block)
{
    if (!program_)
        return false;
    const std::size_t count = program_->lineCount();
    while (line < count) {
        bool fits = block.reader.load(program_->line(line));
        // A line that does not fit counts as a block whatever it holds, so it is marked and
        // recorded as the last one before it fails, and the error can be traced to it.
        if (!fits || !block.reader.isEmptyBlock()) {
            block.line = line;
            hasLastBlock_ = true;
            lastBlockLine_ = line;
            if (editor_)
                editor_->markExecuting(line);
            ++line;
            if (!fits) {
                fail(kBlockTooLong);
                return false;
            }
            return true;
        }
        ++line;
    }
    return false;
}

// Handles the codes that only change a mode. False means that the code is not one of them and has
// changed nothing, which tells readHead to treat it as the motion code.
bool Interpreter::applySettingsCode(int code)
{
    switch (code) {
    case 90:
    case 91:
        modal_.distanceMode = code == 91 ? DistanceMode::Incremental : DistanceMode::Absolute;
        executor_.showDistanceMode(modal_.distanceMode);
        return true;
    case 70:
    case 71:
        modal_.units = code == 70 ? Units::Inches : Units::Millimetres;
        executor_.showUnits(modal_.units);
        return true;
    case 94:
    case 95:
        modal_.feedMode = code == 95 ? FeedMode::PerRevolution : FeedMode::PerMinute;
        executor_.showFeedMode(modal_.feedMode);
        return true;
    case 40:
    case 41:
    case 42:
        // The cast relies on CompensationSide numbering its values in the order of G40, G41, G42;
        // the one for the plane below relies on the same for G17, G18, G19.
        modal_.setCompensation(static_cast<CompensationSide>(code - 40));
        return true;
    case 17:
    case 18:
    case 19:
        modal_.plane = static_cast<Plane>(code - 17);
        return true;
    default:
        return false;
    }
}

// The sequence number, the settings codes and the motion code. False when the block failed or
// is complete after its settings codes.
bool Interpreter::readHead(BlockState &block)
{
    BlockReader &reader = block.reader;
    if (!reader.readWord(block.word)) {
        fail(kEmptyLine);
        return false;
    }
    if (block.word.letter != 'N') {
        fail(kSequenceNumberRequired);
        return false;
    }
    if (!reader.readWord(block.word)) {
        // A numbered comment line ("N10 (CUT HERE)", as the comment wizard writes them) is
        // complete without a code word.
        if (!(reader.atBlockEnd() && reader.endsAtComment()))
            fail(kCodeWordRequired);
        return false;
    }
    // Several settings codes may precede the motion code. In "N10 G90 G71 G01 X5" the loop applies
    // G90 and G71, then stops with G01 as the current word. A block that ends after its settings
    // is complete, and returning false without a message keeps it from repeating the last motion.
    while (block.word.letter == 'G' && applySettingsCode(truncatedCode(block.word.value))) {
        if (reader.atBlockEnd())
            return false;
        if (!reader.readWord(block.word)) {
            fail(kCodeWordRequired);
            return false;
        }
    }
    // Target and centre begin at the start point, so an axis or an offset the block leaves out
    // keeps the start's coordinate.
    block.start = modal_.programmedPosition;
    block.target = block.start;
    block.centre = block.start;
    // Set after the settings codes, so a G70 or G71 already holds for the lengths of its own
    // block. With G70, X2 becomes 50.8 mm.
    modal_.unitsFactor = modal_.units == Units::Inches ? 25.4 : 1.0;
    // After G01, "N20 X5" is another G01. After G00 the code is 0, so the block is not marked
    // repeated, but it still runs as a rapid because block.code is taken from the modal state
    // below.
    if (isAxis(block.word.letter) && modal_.motionCode > 0) {
        block.repeated = true;
    } else if (block.word.letter == 'G') {
        // The code stays in force for later blocks. At least one more word has to follow it: "N10
        // G01" alone fails.
        modal_.motionCode = static_cast<std::int16_t>(truncatedCode(block.word.value));
        if (!reader.readWord(block.word)) {
            fail(kCodeWordRequired);
            return false;
        }
    } else {
        // Only a block that starts with its tail words names no move at all; "N30 I5" after
        // an arc still repeats the arc (a full circle).
        block.tailOnly = std::strchr("FSTM", block.word.letter) != nullptr;
    }
    block.code = modal_.motionCode;
    return true;
}

// Everything is read before anything moves, so a fault in the last word stops the block's motion
// too. The tail words act while they are read: in "N10 G01 X5 F100 M03" the new feed applies to
// this move and the spindle is switched before it.
void Interpreter::executeBlock(std::size_t &line)
{
    BlockState block;
    if (!fetchBlock(line, block))
        return;
    // Repetitions are refused before they start where their product is known; this catches
    // whatever is left (a program that calls itself into ever more blocks).
    if (!fitsBlockBudget(1))
        return;
    // Counted before the head is read, so a block with nothing but settings codes uses the budget
    // as well; blank lines skipped by fetchBlock do not.
    ++blocksExecuted_;
    if (!readHead(block)) {
        failOnHugeNumber(block);
        return;
    }

    bool ok = true;
    CodeUnit *unit = nullptr;
    switch (block.code) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 50:
    case 52:
        // G50 and G52 hold for one block. block.code keeps the code for the rest of this one.
        if (block.code >= 50)
            modal_.motionCode = kNoCode;
        ok = readAxisWords(block);
        if (ok && !block.ended && (block.code == 2 || block.code == 3))
            ok = readArcWords(block);
        break;
    case 4:
        modal_.motionCode = kNoCode;
        ok = readDwellWords(block);
        break;
    default:
        // When no unit handles the code, the current word stays unread, and readTail refuses it
        // unless it is a tail word.
        unit = unitFor(block.code);
        if (unit) {
            if (block.code >= 54 && block.code <= 56)
                modal_.motionCode = kNoCode;
            ok = unit->readWords(*this, block);
        }
        break;
    }
    if (ok && !block.ended)
        ok = readTail(block);
    // A message stops the block even if the readers returned true, so no motion is sent after an
    // error.
    if (!ok || modal_.errorMessage) {
        failOnHugeNumber(block);
        return;
    }

    if (unit) {
        // fetchBlock has already moved `line` past this block. The unit gets that as its default
        // and can change it to continue the run elsewhere.
        block.nextLine = line;
        unit->execute(*this, block);
        line = block.nextLine;
    } else {
        execute(block, line);
    }
    // M00 was only noted while the tail was read, so the halt comes after the block's own move,
    // and not at all when that move failed or raised a fault.
    if (block.halt && !modal_.errorMessage && !executor_.faultPending()) {
        executor_.showRunState(RunStatusDisplay::kPaused);
        messages_.show(kProgrammedHalt, "Run", MessageIcon::Error, MessageButtons::Ok);
        executor_.showRunState(RunStatusDisplay::kRunning);
    }
}

// Takes X, Y and Z in this order, each at most once. In "Y5 X3" the Y is taken and the X is left
// over, which readTail then refuses.
bool Interpreter::readAxisWords(BlockState &block)
{
    for (int axis = 0; axis < 3 && !block.ended; ++axis) {
        if (block.word.letter != "XYZ"[axis])
            continue;
        const double value = length(block.word.value);
        // From X10, a word X5 gives 15 with G91 and 5 with G90.
        if (modal_.distanceMode == DistanceMode::Incremental)
            block.target[axis] += value;
        else
            block.target[axis] = value;
        block.hasAxis[axis] = true;
        if (!nextWord(block, kAdditionalCodeWord))
            return false;
    }
    // G50 redefines the position, so an axis left out may not fall back on the start point as it
    // does for a move.
    if (block.code == 50) {
        static constexpr const char *kRequired[] = {kXValueRequired, kYValueRequired,
                                                    kZValueRequired};
        for (int axis = 0; axis < 3; ++axis) {
            if (!block.hasAxis[axis]) {
                fail(kRequired[axis]);
                return false;
            }
        }
    }
    return true;
}

// Finds the centre from either R or the offsets I, J, K, not from both: after R the next word goes
// straight to the tail.
bool Interpreter::readArcWords(BlockState &block)
{
    const Plane plane = modal_.plane;
    if (block.word.letter == 'R') {
        const double radius = length(block.word.value);
        switch (arcCentreFromRadius(plane, block.code, block.start, block.target, radius,
                                    block.centre)) {
        case ArcCentreResult::PointsTooClose:
            fail(kArcPointsTooClose);
            return false;
        case ArcCentreResult::RadiusTooSmall:
            fail(kArcRadiusTooSmall);
            return false;
        case ArcCentreResult::Ok:
            // Marks the radius form for executeArc, which treats such an arc differently from one
            // given by its centre.
            block.arcRadius = radius;
            break;
        }
        return nextWord(block, kAdditionalCodeWord);
    }
    // I, J and K are offsets from the start in whatever distance mode, each only in the planes
    // that contain its axis.
    static constexpr struct {
        char letter;
        int axis;
        Plane excluded;
    } kOffsets[] = {{'I', 0, Plane::YZ}, {'J', 1, Plane::XZ}, {'K', 2, Plane::XY}};
    for (const auto &offset : kOffsets) {
        if (block.ended)
            break;
        // An offset whose axis is normal to the plane is left as the current word and fails in
        // readTail, for example K in the XY plane.
        if (block.word.letter != offset.letter || plane == offset.excluded)
            continue;
        // With the start at X10, I5 puts the centre at X15, with G90 as well as with G91.
        block.centre[offset.axis] = block.start[offset.axis] + length(block.word.value);
        if (!nextWord(block, kAdditionalCodeWord))
            return false;
    }
    return true;
}

bool Interpreter::readDwellWords(BlockState &block)
{
    if (block.word.letter != 'X') {
        fail(kXCodeWordRequired);
        return false;
    }
    // A time in seconds, so it does not go through length(): X2 is two seconds with G70 too.
    block.dwellSeconds = block.word.value;
    return nextWord(block, kAdditionalCodeWord);
}

// Reads F and S in any order and number, then one T, then one M. The order lets a block such as
// "S800 T2 M06" use the speed and the tool it has just set.
bool Interpreter::readTail(BlockState &block)
{
    while (!block.ended && (block.word.letter == 'F' || block.word.letter == 'S')) {
        if (block.word.letter == 'F') {
            const double feed = length(block.word.value);
            // The feed is kept in millimetres but shown as written: with G70, F10 is stored as 254
            // and displayed as 10. A feed the executor refuses leaves the old one in force.
            if (executor_.acceptNumbers({feed}))
                modal_.feed = feed;
            executor_.showFeed(block.word.value);
        } else {
            // The speed is a 16-bit field of the machine: a larger S would wrap round, or
            // drive the spindle at whatever its DAC makes of it.
            const int rpm = roundedValue(block.word.value);
            if (rpm < kLowestSpindleSpeed || rpm > kHighestSpindleSpeed) {
                fail(kSpindleSpeedOutOfRange);
                return false;
            }
            if (executor_.showSpindleSpeed(rpm))
                modal_.spindleSpeed = rpm;
        }
        if (!nextWord(block, kAdditionalCodeWord))
            return false;
    }
    if (!block.ended && block.word.letter == 'T') {
        const double value = block.word.value;
        // Written as a negated range so that a NaN is refused as well. The check comes before the
        // truncation: T2.7 selects tool 2, while T8.5 is out of range.
        if (!(value >= 1.0 && value <= 8.0)) {
            fail(kToolOutOfRange);
            return false;
        }
        const int tool = static_cast<int>(value);
        const ToolData data = program_ ? program_->tool(tool) : ToolData{};
        selectTool(tool, data);
        if (!data.used && toolEditor_ && program_) {
            toolEditor_->editTools(tool);
            // The tool just defined is the one to use, not the empty entry read before.
            selectTool(tool, program_->tool(tool));
        }
        if (!nextWord(block, kAdditionalCodeWord))
            return false;
    }
    if (!block.ended && block.word.letter == 'M')
        return readMCode(block);
    // Whatever is left here was out of order, repeated or unknown to the code's reader.
    if (!block.ended) {
        fail(kUnknownGCode);
        return false;
    }
    return true;
}

bool Interpreter::readMCode(BlockState &block)
{
    const double value = block.word.value;
    const int code = truncatedCode(value);
    static constexpr int kKnown[] = {0, 2, 30, 3, 4, 5, 6, 8, 9, 41, 42, 50, 51, 60, 61, 62, 63};
    bool known = false;
    // The value has to be a whole number: M3.5 equals no int and so stays unknown instead of
    // running as M03.
    if (value == static_cast<double>(code))
        for (int k : kKnown)
            known = known || k == code;
    if (!known) {
        fail(kUnknownMCode);
        return false;
    }
    // M closes the block, so a second M code needs a block of its own.
    if (!block.reader.atBlockEnd()) {
        fail(kCharactersAfterM);
        return false;
    }
    block.ended = true;
    switch (code) {
    case 0:
        block.halt = true;
        break;
    // The end of the program is reported like an error so that the block stops at once; runEnded
    // tells it apart from a real one.
    case 2:
    case 30:
        fail(code == 2 ? kProgramEndM02 : kProgramEndM30);
        modal_.runEnded = true;
        return false;
    case 3:
    case 4:
    case 5:
        switchSpindle(code == 3 ? 1 : code == 4 ? -1 : 0);
        break;
    case 6:
        executor_.changeTool(modal_.nextTool);
        // The tool chosen by T is used up by the change. Another M06 without a new T passes an
        // empty tool.
        modal_.nextTool = {};
        break;
    case 8:
    case 9:
        modal_.coolantOn = code == 8;
        executor_.coolant(modal_.coolantOn);
        break;
    // The remaining codes of the table are accepted without any action here.
    default:
        break;
    }
    return true;
}

void Interpreter::execute(BlockState &block, std::size_t nextLine)
{
    const Point3 &t = block.target;
    switch (block.code) {
    case 50:
        executor_.setPosition(t.x, t.y, t.z);
        // G52 measures from this origin: with the origin at X10, a target of X5 gives a programmed
        // X15.
        modal_.origin = t;
        modal_.programmedPosition = t;
        break;
    case 52: {
        executor_.rapidRelative(t.x, t.y, t.z);
        const Point3 &origin = modal_.origin;
        modal_.programmedPosition = {origin.x + t.x, origin.y + t.y, origin.z + t.z};
        break;
    }
    case 0:
    case 1:
        executeStraight(block, nextLine);
        break;
    case 2:
    case 3:
        // An arc of length zero has no circle to check: "N40M05" after an arc only runs its
        // tail words instead of failing with the radius check.
        if (!block.tailOnly)
            executeArc(block, nextLine);
        break;
    case 4:
        executor_.dwell(block.dwellSeconds);
        break;
    default:
        break;
    }
}

// Sends G00 or G01 to the compensation unit or to the executor. The programmed position follows
// only when the move was accepted, because the next block starts from it.
void Interpreter::executeStraight(BlockState &block, std::size_t nextLine)
{
    const Point3 &end = block.target;
    if (modal_.compensation != CompensationSide::None) {
        if (!compensation_) {
            fail(kCompensationUnavailable);
            return;
        }
        if (compensation_->compensateLine(*this, nextLine, end, block.code == 0))
            modal_.programmedPosition = end;
        return;
    }
    if (block.code == 0)
        executor_.rapidTo(end.x, end.y, end.z);
    else
        executor_.feedTo(end.x, end.y, end.z, modal_.effectiveFeed());
    // A refused move leaves the tool where it was, and the fault ends the run.
    if (!executor_.faultPending())
        modal_.programmedPosition = end;
}

void Interpreter::executeArc(BlockState &block, std::size_t nextLine)
{
    const Plane plane = modal_.plane;
    // Arcs are compensated in the XY plane; in the other planes they run uncompensated even with
    // G41 or G42 in force.
    const bool compensated = plane == Plane::XY && modal_.compensation != CompensationSide::None;
    if (!compensated && block.arcRadius > 0.0) {
        const PlaneAxes axes = axesOf(plane);
        // Half the straight distance within the plane: from (0, 0) to (6, 8) the chord is 10 and
        // its half 5.
        const double halfChord = std::hypot(block.target[axes.first] - block.start[axes.first],
                                            block.target[axes.second] - block.start[axes.second]) /
                                 2.0;
        if (isFlatRadiusArc(halfChord, block.arcRadius)) {
            // Its chord is the arc to the machine's resolution (and the chord of such a helix
            // the helix), and unlike the centre far away it ends exactly where the program
            // says.
            const Point3 &end = block.target;
            executor_.feedTo(end.x, end.y, end.z, modal_.effectiveFeed());
            modal_.programmedPosition = end;
            return;
        }
    }
    ArcAngles angles;
    // Refuses an arc whose start and end do not lie at matching distances from the centre;
    // otherwise fills in the angles and the radius used below.
    if (!arcAngles(plane, block.code, block.start, block.target, block.centre, angles)) {
        fail(kRadiusMismatch);
        return;
    }
    if (block.arcRadius != 0.0)
        keepRadiusArcSide(plane, block.code, block.arcRadius, angles);
    const Point3 &c = block.centre;
    if (compensated) {
        if (!compensation_) {
            fail(kCompensationUnavailable);
            return;
        }
        // False leaves the programmed position where it was.
        if (!compensation_->compensateArc(*this, nextLine, block.target, c, angles.end,
                                          angles.radius, block.code))
            return;
    } else {
        // A change of the normal coordinate makes the arc a helix that ends on the target.
        executor_.helixTo(c.x, c.y, c.z, angles.start, angles.end, angles.radius,
                          block.target[axesOf(plane).normal], modal_.effectiveFeed(), plane);
    }
    modal_.programmedPosition = block.target;
}

void Interpreter::selectTool(int tool, const ToolData &data)
{
    // Diameter and length offset are stored negated: a diameter of 10 becomes -10. Numbers the
    // executor refuses leave the earlier choice of tool in place.
    if (executor_.acceptNumbers({data.diameter, data.lengthOffset}))
        modal_.nextTool = {tool, -data.diameter, -data.lengthOffset, data.type};
}

void Interpreter::switchSpindle(int direction)
{
    // Remembered as well as sent, because a run started part-way restores the spindle from the
    // modal state.
    modal_.spindleDirection = direction;
    executor_.spindle(direction, modal_.spindleSpeed);
}

} // namespace ruvize
