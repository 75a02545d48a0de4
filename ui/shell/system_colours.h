#pragma once

#include "platform/raster.h"
#include "settings/settings.h"

namespace ruvize {

// A colour of the settings' colour set as a pixel of the windows' rasters.
constexpr Pixel pixelOf(Rgb colour)
{
    return pixelOf(colour.red, colour.green, colour.blue);
}

// The colours of three-dimensional controls, fixed so that every machine shows the same.
inline constexpr Pixel kButtonFace = pixelOf(192, 192, 192);
inline constexpr Pixel kButtonShadow = pixelOf(128, 128, 128);
inline constexpr Pixel kButtonText = pixelOf(0, 0, 0);

} // namespace ruvize
