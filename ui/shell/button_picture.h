#pragma once

#include "platform/raster.h"

#include <optional>
#include <string>

namespace ruvize {

// Where the named button pictures come from (the program's resources); white is transparent.
class ButtonPictureSource {
public:
    virtual ~ButtonPictureSource() = default;
    // None when there is no picture of that name.
    virtual std::optional<Raster> picture(const std::string &name) = 0;
};

// The two images a transparent button picture is drawn with: the mask is black where the
// picture has colour and white where it is transparent; the picture has black where it is
// transparent. ANDing the mask and then ORing the picture leaves the background where white.
struct ButtonImages {
    explicit ButtonImages(const Raster &source);
    Raster mask;
    Raster picture;
};

// Draws width x height pixels of the images, from their top left corner, at (x, y).
void drawButtonImages(Raster &target, const ButtonImages &images, int x, int y, int width,
                      int height);

} // namespace ruvize
