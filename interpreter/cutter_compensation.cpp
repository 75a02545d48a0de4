#include "interpreter/cutter_compensation.h"
#include "interpreter/word_numbers.h"

#include "interpreter/arc_geometry.h"
#include "interpreter/block_reader.h"
#include "interpreter/cycle_units.h"
#include "interpreter/executor_path_sink.h"
#include "interpreter/interpreter.h"
#include "interpreter/motion_executor.h"
#include "interpreter/program_access.h"

namespace ruvize {

namespace {

bool isAxis(char letter)
{
    return letter == 'X' || letter == 'Y' || letter == 'Z';
}

// The look-ahead's own reading of one block; settings codes change only its copy of the
// distance mode and units.
class LookAhead {
public:
    LookAhead(Interpreter &interpreter, const PathPoint &from)
        : interpreter_(interpreter), from_(from), distanceMode_(interpreter.modal().distanceMode),
          units_(interpreter.modal().units)
    {
    }

    bool read(std::size_t line, NextMove &next)
    {
        next = NextMove{};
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
        if (!reader_.readWord(word_))
            return fail(Interpreter::kEmptyLine);
        if (word_.letter != 'N')
            return fail(Interpreter::kSequenceNumberRequired);
        if (!reader_.readWord(word_))
            return fail(movementCodeMessage);
        while (word_.letter == 'G' && applySettingsCode(truncatedCode(word_.value))) {
            if (reader_.atBlockEnd())
                return true;
            if (!reader_.readWord(word_))
                return fail(Interpreter::kCodeWordRequired);
        }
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
        PathPoint target = from_;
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
            const Point3 &origin = interpreter_.executor().g50Position();
            next.end = {origin.x + target.x, origin.y + target.y, origin.z + target.z};
        }
        if (code <= 1 || code == 52) {
            next.kind = NextMove::Kind::Straight;
            return true;
        }
        return readArc(code, target, next);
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
        switch (code) {
        case 90:
        case 91:
            distanceMode_ = code == 91 ? DistanceMode::Incremental : DistanceMode::Absolute;
            return true;
        case 70:
        case 71:
            units_ = code == 70 ? Units::Inches : Units::Millimetres;
            return true;
        case 94:
        case 95:
        case 40:
        case 41:
        case 42:
        case 17:
        case 18:
        case 19:
            return true;
        default:
            return false;
        }
    }

    bool readArc(int code, const PathPoint &target, NextMove &next)
    {
        PathPoint centre = from_;
        if (!ended_ && word_.letter == 'R') {
            switch (arcCentreFromRadius(Plane::XY, code, from_, target, word_.value * factor_,
                                        centre)) {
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
                centre[axis] = from_[axis] + word_.value * factor_;
                if (!advance())
                    return false;
            }
        }
        ArcAngles angles;
        if (!arcAngles(Plane::XY, code, from_, target, centre, angles))
            return fail(Interpreter::kRadiusMismatch);
        next.kind = NextMove::Kind::Arc;
        next.centre = centre;
        next.radius = angles.radius;
        next.startAngle = angles.start;
        next.direction = code;
        return true;
    }

    Interpreter &interpreter_;
    PathPoint from_;
    DistanceMode distanceMode_;
    Units units_;
    double factor_ = 1.0;
    BlockReader reader_;
    Word word_;
    bool ended_ = false;
};

class CutterCompensation final : public CompensationUnit {
public:
    bool compensateLine(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                        Point3 &compensatedEnd) override
    {
        NextMove next;
        OffsetStart start;
        if (!prepare(interpreter, nextLine, end, next, start))
            return false;
        ExecutorPathSink sink(interpreter);
        const OffsetEnd result = offsetLine(start, end, next, sink);
        if (result.error) {
            interpreter.fail(result.error);
            return false;
        }
        compensatedEnd = result.end;
        return true;
    }

    bool compensateArc(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                       const Point3 &centre, double, double endAngle, double radius, int code,
                       Point3 &compensatedEnd) override
    {
        NextMove next;
        OffsetStart start;
        if (!prepare(interpreter, nextLine, end, next, start))
            return false;
        ExecutorPathSink sink(interpreter);
        const OffsetEnd result = offsetArc(start, end, centre, radius, endAngle, code, next, sink);
        if (result.error) {
            interpreter.fail(result.error);
            return false;
        }
        // The executor's arc ends on the mean of its radius vectors; this lands the tool
        // exactly on the compensated end (and at the programmed Z).
        sink.feedTo(result.end);
        compensatedEnd = result.end;
        return true;
    }

private:
    static bool prepare(Interpreter &interpreter, std::size_t nextLine, const Point3 &end,
                        NextMove &next, OffsetStart &start)
    {
        MotionExecutor &executor = interpreter.executor();
        if (executor.currentTool() < 1) {
            interpreter.fail(noToolMessage);
            return false;
        }
        if (!peekNextMove(interpreter, nextLine, end, next))
            return false;
        start.side = executor.compensation();
        start.toolRadius = -executor.currentToolNegatedDiameter() / 2.0;
        start.programmedStart = executor.programmedPosition();
        start.toolPosition = executor.toolPosition();
        return true;
    }
};

} // namespace

bool peekNextMove(Interpreter &interpreter, std::size_t line, const PathPoint &from, NextMove &next)
{
    if (interpreter.executor().plane() != Plane::XY) {
        interpreter.fail(xyPlaneOnlyMessage);
        return false;
    }
    return LookAhead(interpreter, from).read(line, next);
}

std::unique_ptr<CompensationUnit> makeCutterCompensation()
{
    return std::make_unique<CutterCompensation>();
}

} // namespace ruvize
