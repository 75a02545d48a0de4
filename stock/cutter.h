#pragma once

#include "interpreter/program_access.h"
#include "nc/vocabulary.h"

#include <optional>

namespace ruvize {

// The cutting end of a tool, as a solid of revolution around its axis with vertical sides above
// the end. Heights are measured from the tool tip, which is where the program positions it.
struct Cutter {
    enum class Shape { Flat, Ball, Point, Bull };
    Shape shape = Shape::Flat;
    double radius = 0.0;
    // Bull nose only: the radius of the rounded corner.
    double cornerRadius = 0.0;

    // The end as the tool table describes it: End, Bore and Other cut flat, Ball nose round,
    // Drill with a 118 degree point, Radius with a corner of a quarter of the diameter. None for
    // a tool that is not defined ("Not Used", or no diameter).
    static std::optional<Cutter> of(const ToolData &tool);
    // A needle that reaches the nearest cell centre wherever it is: what is shown of a cut
    // made with a tool that is not defined.
    static Cutter needle(double cellWidth, double cellDepth);

    // Height of the tool's surface above the tip at a horizontal distance from the axis
    // (at most the radius).
    double heightAt(double distance) const;
};

// The half-angle of a 118 degree drill point.
inline constexpr double kDrillPointHalfAngle = 59.0 * 3.14159265358979323846 / 180.0;

// One straight move of the tool tip from a to b with a cutter, prepared for asking, cell by
// cell, how low the tool comes over a point.
class SweptCutter {
public:
    SweptCutter(const Cutter &cutter, const Point3 &a, const Point3 &b);

    // The lowest point of the tool over (x, y) during the move, exact for the shape; none when
    // the tool never reaches over the point.
    std::optional<double> lowestOver(double x, double y) const;

private:
    // The part of the move (as t from 0 to 1) during which the axis is within the radius of the
    // point, with the squared distance of the point from the line and the foot parameter.
    struct Reach {
        double from, to;
        double perpendicular2, foot;
    };
    std::optional<Reach> reach(double wx, double wy) const;
    double lowestFlat(const Reach &r) const;
    double lowestBall(double wx, double wy) const;
    double lowestPoint(const Reach &r) const;
    double lowestBull(double wx, double wy, const Reach &r) const;
    double tipZ(double t) const { return a_.z + t * dz_; }

    Cutter cutter_;
    Point3 a_;
    double vx_, vy_, dz_;
    // Squared horizontal length of the move.
    double s2_;
};

} // namespace ruvize
