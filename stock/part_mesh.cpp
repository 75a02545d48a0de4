#include "stock/part_mesh.h"

#include "stock/height_map.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ruvize {
namespace {

struct Vertex {
    float x, y, z;
};

// Triangles are buffered and written in blocks: one fwrite per triangle would dominate.
class StlWriter {
public:
    explicit StlWriter(std::FILE *out) : out_(out) { buffer_.reserve(kBlock); }

    bool header(std::uint32_t triangles)
    {
        std::array<char, 80> text{};
        std::strncpy(text.data(), "RU Vize cut part, millimetres", text.size() - 1);
        return std::fwrite(text.data(), 1, text.size(), out_) == text.size() &&
               std::fwrite(&triangles, sizeof triangles, 1, out_) == 1;
    }

    // a, b, c counter-clockwise seen from outside.
    void triangle(const Vertex &a, const Vertex &b, const Vertex &c)
    {
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        float n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (float &component : n)
            component = length > 0.0f ? component / length : 0.0f;
        char record[50];
        const float values[12] = {n[0], n[1], n[2], a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
        std::memcpy(record, values, sizeof values);
        record[48] = record[49] = 0;
        buffer_.insert(buffer_.end(), record, record + sizeof record);
        if (buffer_.size() >= kBlock)
            flush();
    }

    bool finish()
    {
        flush();
        return ok_;
    }

private:
    static constexpr std::size_t kBlock = 50 * 20000;
    void flush()
    {
        if (ok_ && !buffer_.empty())
            ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) == buffer_.size();
        buffer_.clear();
    }

    std::FILE *out_;
    std::vector<char> buffer_;
    bool ok_ = true;
};

// The top surface's height at the corner (i, j) of the cells: the mean of the cells meeting
// there, so that a step between two cells becomes a slope across the corner and the volume
// under the surface stays that of the cells.
float cornerHeight(const HeightMap &map, int i, int j)
{
    float sum = 0.0f;
    int count = 0;
    for (int column = i - 1; column <= i; ++column) {
        for (int row = j - 1; row <= j; ++row) {
            if (column >= 0 && row >= 0 && column < map.columns() && row < map.rows()) {
                sum += map.height(column, row);
                ++count;
            }
        }
    }
    return sum / static_cast<float>(count);
}

} // namespace

bool writePartStl(const HeightMap &map, std::FILE *out)
{
    const int nx = map.columns();
    const int ny = map.rows();
    const StockBounds &box = map.box();
    const auto cornerX = [&](int i) { return static_cast<float>(box.xmin + i * map.cellWidth()); };
    const auto cornerY = [&](int j) { return static_cast<float>(box.ymin + j * map.cellDepth()); };
    const auto top = [&](int i, int j) {
        return Vertex{cornerX(i), cornerY(j), cornerHeight(map, i, j)};
    };
    const auto bottom = [&](int i, int j) {
        return Vertex{cornerX(i), cornerY(j), static_cast<float>(box.zmin)};
    };

    const std::uint64_t perimeter = 2 * (static_cast<std::uint64_t>(nx) + ny);
    const std::uint64_t triangles = 2 * static_cast<std::uint64_t>(nx) * ny + 3 * perimeter;
    if (triangles > UINT32_MAX)
        return false;
    StlWriter stl(out);
    if (!stl.header(static_cast<std::uint32_t>(triangles)))
        return false;

    // The top, row by row, with the corners of each row computed once.
    std::vector<Vertex> lower(static_cast<std::size_t>(nx) + 1);
    std::vector<Vertex> upper(lower.size());
    for (int i = 0; i <= nx; ++i)
        lower[static_cast<std::size_t>(i)] = top(i, 0);
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i <= nx; ++i)
            upper[static_cast<std::size_t>(i)] = top(i, j + 1);
        for (std::size_t i = 0; i < static_cast<std::size_t>(nx); ++i) {
            stl.triangle(lower[i], lower[i + 1], upper[i + 1]);
            stl.triangle(lower[i], upper[i + 1], upper[i]);
        }
        lower.swap(upper);
    }

    // The boundary counter-clockwise seen from above: its corners in order, each side wall
    // from the top down to the bottom, and the bottom as a fan seen from below.
    std::vector<std::pair<int, int>> ring;
    ring.reserve(perimeter + 1);
    for (int i = 0; i < nx; ++i)
        ring.emplace_back(i, 0);
    for (int j = 0; j < ny; ++j)
        ring.emplace_back(nx, j);
    for (int i = nx; i > 0; --i)
        ring.emplace_back(i, ny);
    for (int j = ny; j > 0; --j)
        ring.emplace_back(0, j);
    ring.push_back(ring.front());
    const Vertex centre{static_cast<float>((box.xmin + box.xmax) / 2.0),
                        static_cast<float>((box.ymin + box.ymax) / 2.0),
                        static_cast<float>(box.zmin)};
    for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
        const auto [i0, j0] = ring[k];
        const auto [i1, j1] = ring[k + 1];
        const Vertex t0 = top(i0, j0), t1 = top(i1, j1);
        const Vertex b0 = bottom(i0, j0), b1 = bottom(i1, j1);
        stl.triangle(b0, b1, t1);
        stl.triangle(b0, t1, t0);
        stl.triangle(centre, b1, b0);
    }
    return stl.finish();
}

} // namespace ruvize
