#pragma once

#include <cstdint>

// The words of numerical control that the layers share: the units, the distance and feed
// modes, the compensation side, the working plane and a point in space.
namespace ruvize {

// G71 and G70, numbered as the settings and the status panel hold them.
enum class Units : std::int16_t { Millimetres = 0, Inches = 1 };
// G90 and G91.
enum class DistanceMode : std::int16_t { Absolute = 0, Incremental = 1 };
// G94 and G95: the feed in length per minute or per spindle revolution.
enum class FeedMode : std::int16_t { PerMinute = 0, PerRevolution = 1 };
// G40, G41 and G42: no cutter compensation, the tool left or right of the programmed path.
enum class CompensationSide : std::int16_t { None = 0, Left = 1, Right = 2 };
// Shown value = millimetres x kInchesPerMillimetre when the units are inches.
inline constexpr double kInchesPerMillimetre = 0.03937007874015748;
// The decimals a length is shown with in the units.
constexpr int decimalsOf(Units units)
{
    return units == Units::Inches ? 3 : 2;
}

// The working planes of G17, G18 and G19 and their axes: arcs are measured from the first
// in-plane axis towards the second; the normal axis keeps its value along an arc.
enum class Plane { XY = 0, XZ = 1, YZ = 2 };

struct PlaneAxes {
    int first;
    int second;
    int normal;
};

constexpr PlaneAxes axesOf(Plane plane)
{
    switch (plane) {
    case Plane::XZ:
        return {0, 2, 1};
    case Plane::YZ:
        return {1, 2, 0};
    case Plane::XY:
        break;
    }
    return {0, 1, 2};
}

// A position in space: program or model coordinates, millimetres.
struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    double &operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    friend bool operator==(const Point3 &, const Point3 &) = default;
};

} // namespace ruvize
