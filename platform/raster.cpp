#include "platform/raster.h"

#include <algorithm>
#include <cstdlib>

namespace ruvize {
namespace {

constexpr Pixel kColourBits = 0x00FFFFFFu;

inline void apply(Pixel &target, Pixel colour, RasterOp op)
{
    if (op == RasterOp::Invert)
        target ^= kColourBits;
    else
        target = colour;
}

} // namespace

Raster::Raster(int width, int height, Pixel background)
{
    resize(width, height, background);
}

void Raster::resize(int width, int height, Pixel background)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_),
                   background);
}

Pixel Raster::pixel(int x, int y) const
{
    return contains(x, y) ? pixels_[static_cast<std::size_t>(y) * width_ + x] : kBlackPixel;
}

void Raster::plot(int x, int y, Pixel colour, RasterOp op)
{
    if (contains(x, y))
        apply(pixels_[static_cast<std::size_t>(y) * width_ + x], colour, op);
}

void Raster::fill(Pixel colour)
{
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Raster::fillRect(int x0, int y0, int x1, int y1, Pixel colour)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0,
                    std::max(x1 - x0, 0), colour);
}

void Raster::drawLine(int x0, int y0, int x1, int y1, Pixel colour, RasterOp op)
{
    drawLineInRows(x0, y0, x1, y1, colour, op, 0, height_);
}

namespace {

// Below this, the products of the walk's arithmetic fit in 64 bits; only lines between the far
// ends of the int range need more, which GCC and Clang give as an extension.
constexpr long long kNarrow = 1LL << 31;
__extension__ typedef __int128 Wide;

// The quotient rounded up, for a positive divisor.
template <class Integer> long long ceilingOf(Integer numerator, long long divisor)
{
    const Integer quotient = numerator / divisor;
    return static_cast<long long>(quotient + ((numerator % divisor) > 0 ? 1 : 0));
}

// The first step k of a line whose minor offset, round(k * minor / major) as the walk takes it
// (floor((2 k minor + major) / (2 major))), reaches at least `offset` (at most minor + 1).
// The offset never falls as k grows, so the steps whose offset lies in [low, high] are
// [stepReaching(low), stepReaching(high + 1)). With `minor` 0 every step has offset 0.
long long stepReaching(long long offset, long long minor, long long major)
{
    if (offset <= 0)
        return 0;
    if (minor == 0)
        return major; // no step reaches it
    if (major < kNarrow && offset < kNarrow)
        return ceilingOf(2 * major * offset - major, 2 * minor);
    return ceilingOf(static_cast<Wide>(2) * major * offset - major, 2 * minor);
}

// The minor offset of step k and the walk's error term there (2 k minor + major, less the
// offset's multiples of 2 major).
struct StepOffset {
    long long offset;
    long long error;
};
StepOffset offsetAt(long long k, long long minor, long long major)
{
    const long long twiceMajor = 2 * major;
    if (k == 0)
        return {0, major};
    if (k < kNarrow && minor < kNarrow) {
        const long long numerator = 2 * k * minor + major;
        return {numerator / twiceMajor, numerator % twiceMajor};
    }
    const Wide numerator = static_cast<Wide>(2) * k * minor + major;
    return {static_cast<long long>(numerator / twiceMajor),
            static_cast<long long>(numerator % twiceMajor)};
}

} // namespace

void Raster::drawLineInRows(int x0, int y0, int x1, int y1, Pixel colour, RasterOp op, int firstRow,
                            int endRow)
{
    // The pixel of step k lies k steps along the major axis and round(k * minor / major) along
    // the minor one. Only the steps whose pixel falls inside the raster's columns and the rows
    // asked for are walked, so a line reaching far outside costs no more than one across the
    // raster, and the pixels of a line drawn in parts by rows are those of the whole line.
    firstRow = std::max(firstRow, 0);
    endRow = std::min(endRow, height_);
    // Every pixel's row lies between the ends' rows.
    if (std::max(y0, y1) < firstRow || std::min(y0, y1) >= endRow)
        return;
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0 || firstRow >= endRow || width_ == 0)
        return;
    const long long majorStart = xMajor ? x0 : y0;
    const long long minorStart = xMajor ? y0 : x0;
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    // The coordinates kept: [low, high) along each axis.
    const long long majorLow = xMajor ? 0 : firstRow;
    const long long majorHigh = xMajor ? width_ : endRow;
    const long long minorLow = xMajor ? firstRow : 0;
    const long long minorHigh = xMajor ? endRow : width_;

    // Steps k in [first, last) keep the major coordinate in [majorLow, majorHigh) and the
    // minor offset in the range that keeps the minor coordinate in [minorLow, minorHigh).
    long long first = 0;
    long long last = major;
    if (majorStep > 0) {
        first = std::max(first, majorLow - majorStart);
        last = std::min(last, majorHigh - majorStart);
    } else {
        first = std::max(first, majorStart - (majorHigh - 1));
        last = std::min(last, majorStart - majorLow + 1);
    }
    const long long lowestOffset =
        minorStep > 0 ? minorLow - minorStart : minorStart - (minorHigh - 1);
    const long long highestOffset =
        minorStep > 0 ? minorHigh - 1 - minorStart : minorStart - minorLow;
    if (highestOffset < 0 || lowestOffset > minor)
        return;
    // No step's offset passes minor.
    first = std::max(first, stepReaching(lowestOffset, minor, major));
    last = std::min(last, stepReaching(std::min(highestOffset, minor) + 1, minor, major));
    if (first >= last)
        return;

    const long long twiceMajor = 2 * major;
    const auto [offset, startError] = offsetAt(first, minor, major);
    long long error = startError;
    const long long minorFirst = minorStart + minorStep * offset;
    const std::ptrdiff_t majorStride = xMajor ? majorStep : majorStep * width_;
    const std::ptrdiff_t minorStride = xMajor ? minorStep * width_ : minorStep;
    const long long a0 = majorStart + majorStep * first;
    Pixel *p = pixels_.data() + (xMajor ? minorFirst * width_ + a0 : a0 * width_ + minorFirst);
    const long long count = last - first;
    const long long step = 2 * minor;
    // Every step of [first, last) is inside: the walk needs no bounds test.
    auto walk = [&](auto plotOne) {
        for (long long k = 0; k < count; ++k) {
            plotOne(*p);
            p += majorStride;
            error += step;
            if (error >= twiceMajor) {
                error -= twiceMajor;
                p += minorStride;
            }
        }
    };
    if (op == RasterOp::Invert)
        walk([](Pixel &target) { target ^= kColourBits; });
    else
        walk([colour](Pixel &target) { target = colour; });
}

} // namespace ruvize
