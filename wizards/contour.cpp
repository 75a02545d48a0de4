/*
 * Writes the G-code that cuts a picked chain of lines and arcs once per depth. ContourPasses
 * supplies the depths, and for each one contourLines walks the chain, passing the position reached
 * by one entity on as the start of the next. ContourWriter collects the lines and remembers
 * whether the feed has been written. The chain must therefore be in cutting order, each entity
 * touching the end of the one before.
 */
#include "wizards/contour.h"

#include "cad/cad_arc.h"
#include "wizards/contour_passes.h"

#include <cmath>

namespace ruvize {

namespace {

double manhattan(const Point3 &a, const Point3 &b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

// Holds references to the settings and units, so both must outlive the writer. take() moves the
// lines out and is meant as the last call.
class ContourWriter {
public:
    ContourWriter(const ContourSettings &settings, const WizardUnits &units)
        : settings_(settings), units_(units)
    {
    }

    void rapid(const Point3 &at) { add("G00" + xy(at) + "Z" + length(settings_.retractHeight)); }
    void feed(const Point3 &at, double depth)
    {
        std::string text = "G01" + xy(at) + "Z" + length(depth);
        // F is modal, so it is written once, on the first G01 of the whole contour, and holds for
        // the later passes too.
        if (!feedWritten_) {
            text += "F" + units_.number(settings_.feed);
            feedWritten_ = true;
        }
        add(std::move(text));
    }
    // Follows one entity from `at` at the depth; answers the position reached.
    Point3 follow(const CadEntity &entity, const Point3 &at, double depth)
    {
        const Point3 end1 = entity.endPoint(1);
        const Point3 end2 = entity.endPoint(2);
        if (entity.kind() != kArcKind) {
            // Entities may be drawn in either direction: the end touching the position is the
            // entry and the other the target. For a line from (0,0) to (10,0) entered at (10,0),
            // the target is (0,0).
            const Point3 far = connected(end1, at) ? end2 : end1;
            add("G01" + xy(far) + "Z" + length(depth));
            return far;
        }
        // An arc runs counter-clockwise from end 1 to end 2: entered at end 1 it is cut
        // counter-clockwise, otherwise clockwise back to end 1.
        const auto &arc = static_cast<const CadArc &>(entity);
        // Takes the nearer end as the entry rather than testing the tolerance, since both ends of
        // a very short arc could lie within it.
        const bool forward = manhattan(at, end1) < manhattan(at, end2);
        const Point3 target = forward ? end2 : end1;
        add(std::string(forward ? "G03" : "G02") + xy(target) + "Z" + length(depth) + "I" +
            length(arc.cx - at.x) + "J" + length(arc.cy - at.y));
        return target;
    }
    void line(std::string text) { add(std::move(text)); }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::string length(double millimetres) const { return units_.length(millimetres); }
    std::string xy(const Point3 &p) const { return "X" + length(p.x) + "Y" + length(p.y); }
    void add(std::string text) { lines_.push_back(std::move(text)); }

    const ContourSettings &settings_;
    const WizardUnits &units_;
    bool feedWritten_ = false;
    std::vector<std::string> lines_;
};

} // namespace

bool connected(const Point3 &a, const Point3 &b)
{
    return manhattan(a, b) < kConnectionTolerance;
}

std::vector<std::string> contourLines(const ContourSettings &settings, const ContourPath &path,
                                      const WizardUnits &units)
{
    ContourWriter out(settings, units);
    const bool compensated =
        settings.compensation == kCompensationLeft || settings.compensation == kCompensationRight;
    ContourPasses passes(settings.initialDepth, settings.finalDepth, settings.depthPerPass);
    bool onContour = false; // a closed contour continues at its start without an approach
    while (passes.next()) {
        const double depth = passes.depth();
        // Adding the setting to 40 gives G41 for 1 and G42 for 2.
        if (compensated)
            out.line("G" + std::to_string(40 + settings.compensation));
        if (!onContour) {
            out.rapid(path.enter);
            out.rapid(path.start);
        }
        out.feed(path.start, depth);
        Point3 at = path.start;
        for (const CadEntity *entity : path.chain)
            at = out.follow(*entity, at, depth);
        const bool open = manhattan(at, path.start) > kConnectionTolerance;
        // A closed contour stays down between passes and feeds straight to the next depth. An open
        // one, or the last pass, retracts above its end first and then goes to the exit point.
        onContour = !open && !passes.last();
        if (!onContour) {
            out.rapid(at);
            out.rapid(path.exit);
            if (compensated)
                out.line("G40");
        }
    }
    return out.take();
}

} // namespace ruvize
