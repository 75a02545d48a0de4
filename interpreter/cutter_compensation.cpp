#include "interpreter/cutter_compensation.h"
#include "interpreter/word_numbers.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/block_reader.h"
#include "interpreter/cycle_units.h"
#include "interpreter/executor_path_sink.h"
#include "interpreter/interpreter.h"
#include "interpreter/motion_executor.h"
#include "interpreter/offset_path.h"
#include "interpreter/program_access.h"

#include <cmath>

namespace ruvize {

namespace {

bool isAxis(char letter)
{
    return letter == 'X' || letter == 'Y' || letter == 'Z';
}

// Shorter straight moves and offsets have no direction; programmed points nearer than this
// are the same point.
constexpr double minimumLength = 0.0001;
// How far an offset may run backwards along its move by rounding alone.
constexpr double backwardsTolerance = 1e-6;

// The look-ahead's own reading of the blocks that follow; settings codes change only its copy
// of the distance mode and units, which carries over from block to block.
class LookAhead {
public:
    explicit LookAhead(Interpreter &interpreter)
        : interpreter_(interpreter), distanceMode_(interpreter.modal().distanceMode),
          units_(interpreter.modal().units), side_(interpreter.modal().compensation)
    {
    }

    // Reads the first block at or after `line` as a move from `from`; `line` then designates
    // the line after it. A block of settings codes alone that leaves compensation as it is
    // gives `settingsOnly`.
    bool read(std::size_t &line, const PathPoint &from, NextMove &next, bool &settingsOnly)
    {
        next = NextMove{};
        settingsOnly = false;
        ended_ = false;
        const ProgramAccess *program = interpreter_.program();
        const std::size_t count = program ? program->lineCount() : 0;
        for (;; ++line) {
            if (line >= count)
                return true;
            if (!reader_.load(program->line(line)))
                return fail(Interpreter::kBlockTooLong);
            if (!reader_.isEmptyBlock())
                break;
        }
        ++line;
        if (!reader_.readWord(word_))
            return fail(Interpreter::kEmptyLine);
        if (word_.letter != 'N')
            return fail(Interpreter::kSequenceNumberRequired);
        if (!reader_.readWord(word_))
            return fail(movementCodeMessage);
        bool leavesCompensation = false;
        while (word_.letter == 'G' && applySettingsCode(truncatedCode(word_.value))) {
            leavesCompensation = leavesCompensation || compensationLeft_;
            if (reader_.atBlockEnd()) {
                settingsOnly = !leavesCompensation;
                return true;
            }
            if (!reader_.readWord(word_))
                return fail(Interpreter::kCodeWordRequired);
        }
        // A move under another side (or none) is no longer part of this offset path.
        if (leavesCompensation)
            return true;
        int code = interpreter_.modal().motionCode;
        if (word_.letter == 'G') {
            code = truncatedCode(word_.value);
            if (!reader_.readWord(word_))
                return fail(Interpreter::kCodeWordRequired);
        } else if (!isAxis(word_.letter) || code <= 0) {
            return true; // no move: a block of tail words only
        }
        if (code != 0 && code != 1 && code != 2 && code != 3 && code != 52)
            return true;

        factor_ = units_ == Units::Inches ? 25.4 : 1.0;
        PathPoint target = from;
        for (int axis = 0; axis < 3 && !ended_; ++axis) {
            if (word_.letter != "XYZ"[axis])
                continue;
            const double value = word_.value * factor_;
            target[axis] =
                distanceMode_ == DistanceMode::Incremental ? target[axis] + value : value;
            if (!advance())
                return false;
        }
        next.end = target;
        if (code == 52) {
            const Point3 &origin = interpreter_.modal().origin;
            next.end = {origin.x + target.x, origin.y + target.y, origin.z + target.z};
        }
        if (code <= 1 || code == 52) {
            next.kind = NextMove::Kind::Straight;
            return true;
        }
        return readArc(code, from, target, next);
    }

private:
    bool fail(const char *message)
    {
        interpreter_.fail(message);
        return false;
    }

    bool advance()
    {
        if (reader_.atBlockEnd()) {
            ended_ = true;
            return true;
        }
        if (!reader_.readWord(word_))
            return fail(Interpreter::kAdditionalCodeWord);
        return true;
    }

    bool applySettingsCode(int code)
    {
        compensationLeft_ = false;
        switch (code) {
        case 90:
        case 91:
            distanceMode_ = code == 91 ? DistanceMode::Incremental : DistanceMode::Absolute;
            return true;
        case 70:
        case 71:
            units_ = code == 70 ? Units::Inches : Units::Millimetres;
            return true;
        case 40:
        case 41:
        case 42:
            compensationLeft_ = static_cast<CompensationSide>(code - 40) != side_;
            return true;
        case 18:
        case 19:
            compensationLeft_ = true;
            return true;
        case 94:
        case 95:
        case 17:
            return true;
        default:
            return false;
        }
    }

    bool readArc(int code, const PathPoint &from, const PathPoint &target, NextMove &next)
    {
        PathPoint centre = from;
        if (!ended_ && word_.letter == 'R') {
            switch (
                arcCentreFromRadius(Plane::XY, code, from, target, word_.value * factor_, centre)) {
            case ArcCentreResult::PointsTooClose:
                return fail(Interpreter::kArcPointsTooClose);
            case ArcCentreResult::RadiusTooSmall:
                return fail(Interpreter::kArcRadiusTooSmall);
            case ArcCentreResult::Ok:
                break;
            }
        } else {
            for (int axis = 0; axis < 2 && !ended_; ++axis) {
                if (word_.letter != "IJ"[axis])
                    continue;
                centre[axis] = from[axis] + word_.value * factor_;
                if (!advance())
                    return false;
            }
        }
        ArcAngles angles;
        if (!arcAngles(Plane::XY, code, from, target, centre, angles))
            return fail(Interpreter::kRadiusMismatch);
        next.kind = NextMove::Kind::Arc;
        next.centre = centre;
        next.radius = angles.radius;
        next.startAngle = angles.start;
        next.direction = code;
        return true;
    }

    Interpreter &interpreter_;
    DistanceMode distanceMode_;
    Units units_;
    CompensationSide side_;
    bool compensationLeft_ = false;
    double factor_ = 1.0;
    BlockReader reader_;
    Word word_;
    bool ended_ = false;
};

// The next move of the offset path: the first move with a way in the XY plane, past moves
// that only change the height (the plunge onto a contour, the retract from it) and repeated
// settings codes.
struct PathAhead {
    NextMove move;
    PathPoint start;           // where it starts: the programmed end of what came before
    bool levelChanged = false; // moves in Z came first
};

bool readAhead(LookAhead &lookAhead, std::size_t &line, const PathPoint &from, PathAhead &ahead)
{
    // A plunge or a retract is a block or two; past a long row of such blocks (a peck
    // sequence by hand) the path counts as ended, or every one of them would read all the
    // others.
    constexpr int mostPassedBlocks = 100;
    PathPoint at = from;
    ahead.move = NextMove{};
    for (int passed = 0; passed <= mostPassedBlocks; ++passed) {
        NextMove move;
        bool settingsOnly = false;
        if (!lookAhead.read(line, at, move, settingsOnly))
            return false;
        if (settingsOnly)
            continue;
        if (move.kind == NextMove::Kind::Straight && move.end.x == at.x && move.end.y == at.y) {
            at = move.end;
            continue;
        }
        ahead.move = move;
        break;
    }
    ahead.start = at;
    ahead.levelChanged = at.z != from.z;
    return true;
}

// Takes in what a path writes only to learn where it ends.
class DiscardingSink final : public ToolPathSink {
public:
    void rapidTo(const PathPoint &) override {}
    void feedTo(const PathPoint &) override {}
    void setFeed(double) override {}
    void arcByVectors(int, const PathPoint &, PlaneVector, PlaneVector, double) override {}
    void dwell(double) override {}
    void spindleOff() override {}
    void spindleReverse() override {}
    bool stopped() const override { return false; }
};

double angleTo(const PathPoint &from, const PathPoint &to)
{
    return vectorAngle(to.x - from.x, to.y - from.y);
}

// The compensated end of `move` (from `from`) when `next` follows it.
OffsetEnd joinPoint(const OffsetStart &base, const NextMove &move, const PathPoint &from,
                    const NextMove &next)
{
    DiscardingSink discard;
    OffsetStart start = base;
    start.programmedStart = from;
    start.toolPosition = from;
    if (move.kind == NextMove::Kind::Arc)
        return offsetArc(start, move.end, move.centre, move.radius, angleTo(move.centre, move.end),
                         move.direction, next, discard);
    return offsetLine(start, move.end, next, discard);
}

NextMove straightMoveTo(const PathPoint &end)
{
    NextMove move;
    move.kind = NextMove::Kind::Straight;
    move.end = end;
    return move;
}

bool samePlace(const PathPoint &a, const PathPoint &b)
{
    return std::hypot(a.x - b.x, a.y - b.y) < minimumLength;
}

class CutterCompensation final : public CompensationUnit {
public:
    bool compensateLine(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                        bool rapid) override
    {
        OffsetStart start;
        if (!prepare(interpreter, start))
            return false;
        start.rapid = rapid;
        LookAhead lookAhead(interpreter);
        PathAhead ahead;
        if (!readAhead(lookAhead, nextLine, end, ahead))
            return false;
        const LookAhead afterNext = lookAhead;
        const std::size_t lineAfterNext = nextLine;
        ExecutorPathSink sink(interpreter);
        const bool hasDirection = std::hypot(end.x - start.programmedStart.x,
                                             end.y - start.programmedStart.y) >= minimumLength;

        if (!interpreter.modal().compensationEntered && hasDirection) {
            // The entry move: straight from where the tool is onto the offset path, with no
            // corner before it (the tool has not been on the path yet).
            DiscardingSink discard;
            OffsetEnd entry = offsetLine(start, end, NextMove{}, discard);
            if (ahead.move.kind != NextMove::Kind::None) {
                entry = levelStart(interpreter, lookAhead, nextLine, start, ahead);
                entry.end.z = end.z;
            }
            if (entry.error)
                return fail(interpreter, entry.error);
            sendStraight(sink, entry.end, rapid);
            interpreter.modal().compensationEntered = true;
            level_ = {true, ahead.start, ahead.move};
            return true;
        }

        NextMove next = ahead.move;
        if (next.kind == NextMove::Kind::None || ahead.levelChanged) {
            if (closesLevel(end)) {
                // Back at the start of a closed contour: the last side joins the first, as
                // every other corner does, instead of ending square into the first side.
                next = level_.first;
            } else if (next.kind != NextMove::Kind::None && ahead.start.z < end.z && hasDirection) {
                // Before going down onto a contour: a closed one is entered where its last side
                // meets its first, clear of both.
                PathAhead first = ahead;
                const OffsetEnd onContour =
                    levelStart(interpreter, lookAhead, nextLine, start, first);
                if (onContour.error)
                    return fail(interpreter, onContour.error);
                if (closedLevel_)
                    return goDownAt(sink, onContour.end, end, rapid, ahead);
                // Else the corner with the first move down there, as if there were no plunge
                // between (a cut that turns back at a deeper level goes round the turn). Where
                // the tool could not follow that move from the corner, nothing is cut up here,
                // and the tool goes down square to the start of that move instead.
                const NextMove move = straightMoveTo(end);
                const bool followable = !interference(interpreter, afterNext, lineAfterNext, start,
                                                      move, next, false) &&
                                        !joinPoint(start, move, start.programmedStart, next).error;
                if (!followable)
                    return goDownAt(sink, onContour.end, end, rapid, ahead);
                offsetLine(start, end, next, sink);
                level_ = {true, ahead.start, ahead.move};
                return true;
            } else {
                next = NextMove{};
            }
        }
        if (const char *error = interference(interpreter, afterNext, lineAfterNext, start,
                                             straightMoveTo(end), next, ahead.levelChanged))
            return fail(interpreter, error);
        const OffsetEnd result = offsetLine(start, end, next, sink);
        if (result.error)
            return fail(interpreter, result.error);
        if (ahead.levelChanged && ahead.move.kind != NextMove::Kind::None)
            level_ = {true, ahead.start, ahead.move};
        return true;
    }

    bool compensateArc(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                       const Point3 &centre, double endAngle, double radius, int code) override
    {
        OffsetStart start;
        if (!prepare(interpreter, start))
            return false;
        LookAhead lookAhead(interpreter);
        PathAhead ahead;
        if (!readAhead(lookAhead, nextLine, end, ahead))
            return false;
        ExecutorPathSink sink(interpreter);
        NextMove arc;
        arc.kind = NextMove::Kind::Arc;
        arc.end = end;
        arc.centre = centre;
        arc.radius = radius;
        arc.startAngle = angleTo(centre, start.programmedStart);
        arc.direction = code;
        const bool entry = !interpreter.modal().compensationEntered;
        if (entry) {
            // An arc cannot enter the offset path itself: the tool first goes straight onto
            // the start of the arc's offset.
            const OffsetEnd onOffset =
                offsetStartOf(arc, start.programmedStart, start.side, start.toolRadius);
            if (onOffset.error)
                return fail(interpreter, onOffset.error);
            start.toolPosition = withZ(planeOf(onOffset.end), centre.z);
            level_ = {true, start.programmedStart, arc};
        }
        NextMove next = ahead.move;
        if (next.kind == NextMove::Kind::None || ahead.levelChanged)
            next = closesLevel(end)        ? level_.first
                   : ahead.start.z < end.z ? ahead.move
                                           : NextMove{};
        if (const char *error = interference(interpreter, lookAhead, nextLine, start, arc, next,
                                             ahead.levelChanged))
            return fail(interpreter, error);
        // Nothing moves before the arc is known to be possible.
        if (const char *error = joinPoint(start, arc, start.programmedStart, next).error)
            return fail(interpreter, error);
        if (entry) {
            sink.feedTo(start.toolPosition);
            interpreter.modal().compensationEntered = true;
        }
        const OffsetEnd result = offsetArc(start, end, centre, radius, endAngle, code, next, sink);
        if (result.error)
            return fail(interpreter, result.error);
        if (ahead.levelChanged && ahead.move.kind != NextMove::Kind::None)
            level_ = {true, ahead.start, ahead.move};
        return true;
    }

private:
    // The moves of one height of the path, from its first move with a way in the plane: a
    // contour is closed when the last of them ends where the first started.
    struct Level {
        bool known = false;
        PathPoint start;
        NextMove first;
    };

    static bool prepare(Interpreter &interpreter, OffsetStart &start)
    {
        MotionExecutor &executor = interpreter.executor();
        if (executor.currentTool() < 1)
            return fail(interpreter, noToolMessage);
        const ModalState &modal = interpreter.modal();
        if (modal.plane != Plane::XY)
            return fail(interpreter, xyPlaneOnlyMessage);
        start.side = modal.compensation;
        start.toolRadius = -executor.currentToolNegatedDiameter() / 2.0;
        start.programmedStart = modal.programmedPosition;
        start.toolPosition = executor.toolPosition();
        return true;
    }

    static bool fail(Interpreter &interpreter, const char *message)
    {
        interpreter.fail(message);
        return false;
    }

    static void sendStraight(ToolPathSink &sink, const PathPoint &end, bool rapid)
    {
        if (rapid)
            sink.rapidTo(end);
        else
            sink.feedTo(end);
    }

    // Why the tool cannot follow `move` (from where `start` has it) and then `next` without
    // cutting into the contour: where a move is too short for the tool, the offsets of the
    // moves before and after it cross, and its own offset would run backwards. The move after
    // `next` is read on from `line` to know where the offset of `next` ends. None when it can.
    const char *interference(Interpreter &interpreter, LookAhead lookAhead, std::size_t line,
                             const OffsetStart &start, const NextMove &move, const NextMove &next,
                             bool levelChanged) const
    {
        const OffsetEnd moveEnd = joinPoint(start, move, start.programmedStart, next);
        if (moveEnd.error)
            return nullptr; // the move itself reports it
        if (move.kind == NextMove::Kind::Straight &&
            runsBackwards(start.programmedStart, move.end, start.toolPosition, moveEnd.end))
            return tooLargeForTheContourMessage;
        if (next.kind != NextMove::Kind::Straight || levelChanged)
            return nullptr;
        PathAhead after;
        if (!readAhead(lookAhead, line, next.end, after)) {
            // That block stops the run when its turn comes.
            interpreter.fail(nullptr);
            return nullptr;
        }
        NextMove afterNext = after.move;
        if (afterNext.kind == NextMove::Kind::None || after.levelChanged)
            afterNext = closesLevel(next.end) ? level_.first : NextMove{};
        const OffsetEnd nextEnd = joinPoint(start, next, move.end, afterNext);
        if (!nextEnd.error && runsBackwards(move.end, next.end, moveEnd.end, nextEnd.end))
            return tooLargeForTheContourMessage;
        return nullptr;
    }

    // Whether the offset of a straight move from `from` to `to` runs against it.
    static bool runsBackwards(const PathPoint &from, const PathPoint &to,
                              const PathPoint &offsetFrom, const PathPoint &offsetTo)
    {
        const double dx = to.x - from.x, dy = to.y - from.y;
        const double length = std::hypot(dx, dy);
        if (length < minimumLength)
            return false;
        return ((offsetTo.x - offsetFrom.x) * dx + (offsetTo.y - offsetFrom.y) * dy) / length <
               -backwardsTolerance;
    }

    // Ends the move above the point where the path below starts.
    bool goDownAt(ToolPathSink &sink, const PathPoint &below, const PathPoint &end, bool rapid,
                  const PathAhead &ahead)
    {
        sendStraight(sink, withZ(planeOf(below), end.z), rapid);
        level_ = {true, ahead.start, ahead.move};
        return true;
    }

    bool closesLevel(const PathPoint &end) const
    {
        return level_.known && samePlace(end, level_.start);
    }

    // Where the tool takes up the path that starts with `ahead`: on a closed contour the
    // point where its last side joins its first, else square to the start of its first move.
    // Reads the contour on from `line`, which follows the block of `ahead`.
    OffsetEnd levelStart(Interpreter &interpreter, LookAhead &lookAhead, std::size_t line,
                         const OffsetStart &base, const PathAhead &ahead)
    {
        closedLevel_ = false;
        NextMove last = ahead.move;
        PathPoint lastStart = ahead.start;
        for (;;) {
            PathAhead further;
            if (!readAhead(lookAhead, line, last.end, further)) {
                // The block that cannot be read stops the run when its turn comes; until then
                // the contour counts as open.
                interpreter.fail(nullptr);
                break;
            }
            if (further.move.kind == NextMove::Kind::None || further.levelChanged)
                break;
            lastStart = further.start;
            last = further.move;
        }
        if (samePlace(last.end, ahead.start)) {
            closedLevel_ = true;
            return joinPoint(base, last, lastStart, ahead.move);
        }
        return offsetStartOf(ahead.move, ahead.start, base.side, base.toolRadius);
    }

    Level level_;
    bool closedLevel_ = false;
};
} // namespace

std::unique_ptr<CompensationUnit> makeCutterCompensation()
{
    return std::make_unique<CutterCompensation>();
}

} // namespace ruvize
