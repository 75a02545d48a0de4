#pragma once

#include "nc/vocabulary.h"

namespace ruvize {

// The arc constructions of G02 and G03, shared by execution and the look-ahead of cutter
// compensation. code is 2 (clockwise) or 3 (counter-clockwise).

enum class ArcCentreResult { Ok, PointsTooClose, RadiusTooSmall };

// The centre of a radius arc from start to end in the plane; a negative radius selects the
// longer arc. The normal coordinate of the centre is the start's.
ArcCentreResult arcCentreFromRadius(Plane plane, int code, const Point3 &start, const Point3 &end,
                                    double radius, Point3 &centre);

struct ArcAngles {
    double start = 0.0;
    double end = 0.0;
    double radius = 0.0;
};

// An XY arc whose end lies less than this (radians) ahead of its start is a full circle; in
// the XZ and YZ planes one whose end lies nearer its start than kCoincidentEnds (mm).
inline constexpr double kFullCircleTolerance = 0.001;
inline constexpr double kCoincidentEnds = 0.0001;
// The most an arc's end radius may differ from its start radius. The arc runs at the start
// radius, so it ends up to this far from its programmed end, where the next move begins.
inline constexpr double kLargestRadiusMismatch = 0.05;

// The start and end angles in the plane (start in [0, 2pi), end moved so the arc runs in the
// code's direction, a full circle when start and end coincide) and the start radius; false
// when the radii do not match.
bool arcAngles(Plane plane, int code, const Point3 &start, const Point3 &end, const Point3 &centre,
               ArcAngles &angles);

// The sign of a radius arc's R says whether it is the shorter or the longer arc; the angles of
// a very flat arc are too close for rounding (or the direction rule's tolerance) to be trusted
// with that, so the sweep is put on the side that R names.
void keepRadiusArcSide(Plane plane, int code, double radius, ArcAngles &angles);

// A circular move as the executor carries it out: round the centre in the plane from the start
// to the end angle, while the normal coordinate goes from the centre's to endNormal in step
// with the angle swept. With endNormal equal to the centre's it is a planar arc, otherwise a
// helix.
struct CircularMove {
    Plane plane = Plane::XY;
    Point3 centre;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double radius = 0.0;
    double endNormal = 0.0;

    bool helical() const { return endNormal != centre[axesOf(plane).normal]; }
    // The point of the path at an angle of its sweep; exactly endNormal high at the end.
    Point3 at(double angle) const;
};

// The segments of the polyline an arc is shown by: 50 a turn (a view may need more).
long polylineSegments(const CircularMove &move);
// The angle of the polyline's i-th point of `segments`; the last is the end angle.
inline double polylineAngle(const CircularMove &move, long i, long segments)
{
    return move.startAngle + static_cast<double>(i) * (move.endAngle - move.startAngle) /
                                 static_cast<double>(segments);
}

// The angle of a vector in [0, 2pi), measured from the first axis.
double vectorAngle(double a, double b);

// The distance of a radius arc's centre from the middle of its chord.
double arcCentreDistance(double halfChord, double radius);

// An arc that bulges less than this from its chord is that chord for the machine (a tenth of
// its finest encoder count). With radii of 1e13 mm and more, moreover, centre and angles have
// no digits left to place the end point by.
inline constexpr double kFlatArcSagitta = 0.0001;

// Whether the shorter radius arc (positive radius) over this half chord is flat in that sense.
bool isFlatRadiusArc(double halfChord, double radius);

} // namespace ruvize
