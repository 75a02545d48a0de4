#pragma once

#include "cad/cad_arc.h"
#include "cad/cad_line.h"

#include <optional>

namespace ruvize {

// The geometry of the drawing tools, in the XY plane, free of any window or document. Every
// function answers none for degenerate input (coincident points, parallel lines, circles
// without a common tangent, a fillet that does not fit): the tool then simply adds nothing.

// Direction of (dx, dy) in [0, 2 pi), counter-clockwise from +X; none below 1e-05 in length.
std::optional<double> angleOf(double dx, double dy);

// A full circle about the origin (at its Z) through the circumference point.
CadArc circleThrough(const Point3 &origin, const Point3 &circumference);

// The counter-clockwise arc from p1 through p2 to p3 (stored with end >= start), at Z 0.
std::optional<CadArc> arcThroughPoints(const Point3 &p1, const Point3 &p2, const Point3 &p3);

// An arc of the given radius about the origin from the direction of startPoint
// counter-clockwise to the direction of endPoint.
std::optional<CadArc> arcByRadius(const Point3 &origin, double radius, const Point3 &startPoint,
                                  const Point3 &endPoint);

// A line tangent to the full circles of both arcs, among the two outer and two crossing
// tangents the one whose ends lie nearest the two picks; at Z 0.
std::optional<CadLine> tangentLine(const CadArc &first, const Point3 &firstPick,
                                   const CadArc &second, const Point3 &secondPick);

// A fillet between two lines: each line's end nearer the other moves to its tangent point.
struct LineFillet {
    int firstEnd = 0; // 1 start, 2 end: the end of the first line that moves
    Point3 firstTangent;
    int secondEnd = 0;
    Point3 secondTangent;
    CadArc arc;
};
std::optional<LineFillet> filletLines(const CadLine &first, const CadLine &second, double radius);

// A fillet arc between a line and an arc (neither is changed), the candidate whose tangent
// points lie nearest the picks.
std::optional<CadArc> filletLineArc(const CadLine &line, const Point3 &linePick, const CadArc &arc,
                                    const Point3 &arcPick, double radius, bool lineFirst);
// A fillet arc between two arcs (neither is changed).
std::optional<CadArc> filletArcs(const CadArc &first, const Point3 &firstPick, const CadArc &second,
                                 const Point3 &secondPick, double radius);

// The line or arc after trimming its end (1 start, 2 end) to a boundary line or arc, or,
// without a boundary, to the free target position. The target also chooses between two
// crossings. None when nothing changes.
std::optional<CadLine> trimLine(const CadLine &line, int end, const CadEntity *boundary,
                                const Point3 &target);
std::optional<CadArc> trimArc(const CadArc &arc, int end, const CadEntity *boundary,
                              const Point3 &target);

} // namespace ruvize
