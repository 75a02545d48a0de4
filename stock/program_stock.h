#pragma once

#include "document/nc_program.h"
#include "stock/height_map.h"

namespace ruvize {

// The stock box of the program's header in program coordinates, as the simulation window
// draws it: the origin offsets place the work origin inside the stock.
inline StockBounds stockBoundsOf(const ProgramHeader &header)
{
    return {-header.originX,
            -header.originY,
            -header.originZ,
            header.stockLength - header.originX,
            header.stockWidth - header.originY,
            header.stockHeight - header.originZ};
}

// The cell size of the cut part unless the user chooses one: a tenth of a millimetre, or
// 0.004 inch in an inch program (millimetres either way).
inline double defaultCutResolution(Units units)
{
    return units == Units::Inches ? 0.004 * 25.4 : 0.1;
}

} // namespace ruvize
