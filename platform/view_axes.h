#pragma once

namespace ruvize {

// The plane axes of the simulation window's views, shared by the wire views and the cut-part
// picture so both show the same part from the same place: a model point becomes
// u = ux x + uy y, v = vx x + vy y + vz z.
struct ViewAxes {
    double ux, uy;
    double vx, vy, vz;
};

inline constexpr ViewAxes kTopAxes{1.0, 0.0, 0.0, 1.0, 0.0};
// Seen from (1, -1, 1).
inline constexpr ViewAxes kIsometricAxes{0.7071068, 0.7071068, -0.4082483, 0.4082483, 0.8164966};
// Seen from about (3, -2, 1).
inline constexpr ViewAxes kParallelAxes{0.5547002, 0.8320503, -0.2223747, 0.1482498, 0.963677};

} // namespace ruvize
