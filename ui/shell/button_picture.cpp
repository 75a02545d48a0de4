/*
 * Splits a button picture into an AND mask and an OR picture, then combines both with the pixels
 * already on the target. Both images have the source's size, so drawing uses one column and row
 * for the two.
 */
#include "ui/shell/button_picture.h"

namespace ruvize {

ButtonImages::ButtonImages(const Raster &source)
    : mask(source.width(), source.height(), kWhitePixel),
      picture(source.width(), source.height(), kBlackPixel)
{
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // The top byte is set first, so the test for white below does not depend on what that
            // byte held.
            const Pixel p = source.pixel(x, y) | 0xFF000000u;
            if (p == kWhitePixel)
                continue;
            mask.plot(x, y, kBlackPixel, RasterOp::Copy);
            picture.plot(x, y, p, RasterOp::Copy);
        }
    }
}

void drawButtonImages(Raster &target, const ButtonImages &images, int x, int y, int width,
                      int height)
{
    for (int row = 0; row < height && row < images.mask.height(); ++row) {
        for (int column = 0; column < width && column < images.mask.width(); ++column) {
            // A button partly outside the target is clipped pixel by pixel.
            if (!target.contains(x + column, y + row))
                continue;
            const Pixel under = target.pixel(x + column, y + row);
            const Pixel combined =
                (under & images.mask.pixel(column, row)) | images.picture.pixel(column, row);
            target.plot(x + column, y + row, combined | 0xFF000000u, RasterOp::Copy);
        }
    }
}

} // namespace ruvize
