#include "cad/cad_record.h"

#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "platform/file_io.h"

namespace ruvize {

bool writeEntityRecord(FileSink &out, char letter, const double *values, int count)
{
    std::string text = "( ";
    text += letter;
    for (int i = 0; i < count; ++i) {
        text += ' ';
        appendFixed6(text, values[i]);
    }
    text += '\n';
    return out.put(text);
}

EntityRecordRead readEntityRecord(TextScanner &in, char letter)
{
    switch (letter) {
    case 'L': {
        auto line = std::make_unique<CadLine>();
        if (in.scan("%lf %lf %lf %lf %lf %lf\n",
                    {&line->x1, &line->y1, &line->z1, &line->x2, &line->y2, &line->z2}) != 6)
            return {nullptr, "Error in CAD line data."};
        return {std::move(line)};
    }
    case 'A': {
        auto arc = std::make_unique<CadArc>();
        if (in.scan("%lf %lf %lf %lf %lf %lf\n", {&arc->cx, &arc->cy, &arc->cz, &arc->radius,
                                                  &arc->startAngle, &arc->endAngle}) != 6)
            return {nullptr, "Error in CAD arc data."};
        return {std::move(arc)};
    }
    case 'P': {
        auto point = std::make_unique<CadPoint>();
        if (in.scan("%lf %lf %lf\n", {&point->x, &point->y, &point->z}) != 3)
            break;
        return {std::move(point)};
    }
    default:
        break;
    }
    return {nullptr, "Error in the CAD data."};
}

} // namespace ruvize
