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
    // The pixel of step k lies k steps along the major axis and round(k * minor / major) along
    // the minor one. Only the steps whose major coordinate falls inside the raster are walked,
    // so a line reaching far outside costs no more than one across the raster.
    const long long dx = static_cast<long long>(x1) - x0;
    const long long dy = static_cast<long long>(y1) - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = xMajor ? std::llabs(dx) : std::llabs(dy);
    const long long minor = xMajor ? std::llabs(dy) : std::llabs(dx);
    if (major == 0)
        return;
    const long long majorStart = xMajor ? x0 : y0;
    const long long minorStart = xMajor ? y0 : x0;
    const int majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorStep = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const long long majorLimit = xMajor ? width_ : height_;
    const long long minorLimit = xMajor ? height_ : width_;

    // Steps k in [first, last) keep the major coordinate in [0, majorLimit).
    long long first = 0;
    long long last = major;
    if (majorStep > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorLimit - majorStart);
    } else {
        first = std::max(first, majorStart - (majorLimit - 1));
        last = std::min(last, majorStart + 1);
    }
    if (first >= last)
        return;

    const long long twiceMajor = 2 * major;
    long long numerator = 2 * first * minor + major;
    long long offset = numerator / twiceMajor;
    long long error = numerator - offset * twiceMajor;

    // When the minor coordinate stays inside at both ends of the walk, it does so in between:
    // the common case of a line within the raster walks without any bounds test.
    const long long lastNumerator = 2 * (last - 1) * minor + major;
    const long long lastOffset = lastNumerator / twiceMajor;
    const long long minorFirst = minorStart + minorStep * offset;
    const long long minorLast = minorStart + minorStep * lastOffset;
    if (minorFirst >= 0 && minorFirst < minorLimit && minorLast >= 0 && minorLast < minorLimit) {
        const std::ptrdiff_t majorStride = xMajor ? majorStep : majorStep * width_;
        const std::ptrdiff_t minorStride = xMajor ? minorStep * width_ : minorStep;
        const long long a0 = majorStart + majorStep * first;
        Pixel *p = pixels_.data() + (xMajor ? minorFirst * width_ + a0 : a0 * width_ + minorFirst);
        const long long count = last - first;
        const long long step = 2 * minor;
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
        return;
    }

    const long long stride = width_;
    for (long long k = first; k < last; ++k) {
        const long long m = minorStart + minorStep * offset;
        if (m >= 0 && m < minorLimit) {
            const long long a = majorStart + majorStep * k;
            const long long index = xMajor ? m * stride + a : a * stride + m;
            apply(pixels_[static_cast<std::size_t>(index)], colour, op);
        } else if ((minorStep > 0) == (m >= minorLimit)) {
            break; // moving away from the raster: nothing more to draw
        }
        error += 2 * minor;
        if (error >= twiceMajor) {
            error -= twiceMajor;
            ++offset;
        }
    }
}

} // namespace ruvize
