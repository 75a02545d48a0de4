#pragma once

#include <cstdio>

namespace ruvize {

class HeightMap;

// Writes the cut part as a binary STL: the material's top as a surface through the cells'
// corners (each corner at the mean height of the cells around it), the stock's four sides
// down to its bottom, and the bottom closed by a fan from its centre. Every edge belongs to two
// triangles, so the mesh is watertight. False when a write failed.
[[nodiscard]] bool writePartStl(const HeightMap &map, std::FILE *out);

} // namespace ruvize
