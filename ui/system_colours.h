#pragma once

#include "ui/raster.h"

namespace ruvize {

// The colours of three-dimensional controls, fixed so that every machine shows the same.
inline constexpr Pixel kButtonFace = pixelOf(192, 192, 192);
inline constexpr Pixel kButtonShadow = pixelOf(128, 128, 128);
inline constexpr Pixel kButtonText = pixelOf(0, 0, 0);

} // namespace ruvize
