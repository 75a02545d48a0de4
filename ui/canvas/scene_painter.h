#pragma once

#include "platform/canvas.h"
#include "platform/raster.h"
#include "settings/settings.h"
#include "ui/canvas/view_projection.h"

#include <functional>

namespace ruvize {

// The fixed picture of a simulation view: background, stock box, Z gauge and the axes triad
// with its labels, in the colours of the colour set. The labels are written through text, which
// may be null (no labels). underTriad, when given, paints over the stock before the triad goes
// on top (the cut part).
void paintScene(Raster &raster, const ViewProjection &view, const StockBox &stock, Canvas *text,
                ColourSet colours, const std::function<void()> &underTriad = {});
// The axes triad and its labels alone, put back over a picture painted on the scene.
void paintTriad(Raster &raster, const ViewProjection &view, const StockBox &stock, Canvas *text,
                ColourSet colours);

} // namespace ruvize
