#pragma once

#include "platform/raster.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ruvize {

// The raster as a PNG file's bytes: 8-bit RGB, not interlaced, the colours as a 32-bit RGB
// image shows them (the top byte of each pixel is left out). Made for the program's own
// pictures, mostly flat colour crossed by thin lines, it favours speed over the smallest file.
// Nothing when the picture cannot be encoded: a raster without pixels, a compression error or
// too little memory.
std::optional<std::vector<std::uint8_t>> encodePng(const Raster &picture);

} // namespace ruvize
