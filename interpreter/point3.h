#pragma once

namespace ruvize {

// A position in program coordinates, millimetres.
struct Point3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    double &operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    friend bool operator==(const Point3 &, const Point3 &) = default;
};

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

} // namespace ruvize
