/*
 * Writes entities as text records and reads them back. The writer takes a bare array of values, so
 * each entity's write must list them in the order in which the reader here fills the fields. Only
 * coordinates are stored; the marked flag is not part of a record.
 */
#include "cad/cad_record.h"

#include "cad/cad_arc.h"
#include "cad/cad_line.h"
#include "cad/cad_point.h"
#include "platform/file_io.h"

#include <cmath>
#include <initializer_list>

namespace ruvize {

bool writeEntityRecord(FileSink &out, char letter, const double *values, int count)
{
    // The record is put together first and handed over in one put, whose result is the only one to
    // check.
    std::string text = "( ";
    text += letter;
    for (int i = 0; i < count; ++i) {
        text += ' ';
        appendFixed6(text, values[i]);
    }
    text += '\n';
    return out.put(text);
}

namespace {

// A record with "nan" or "inf" in it is damaged: no drawing RU Vize made holds such a number.
bool allFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

} // namespace

// The caller has already consumed the opening and the letter. Values are scanned straight into a
// new entity, which is discarded if any is missing or not finite.
EntityRecordRead readEntityRecord(TextScanner &in, char letter)
{
    switch (letter) {
    case 'L': {
        auto line = std::make_unique<CadLine>();
        // The scan must stay left of the finite check, which otherwise would look at the initial
        // zeros.
        if (in.scan("%lf %lf %lf %lf %lf %lf\n",
                    {&line->x1, &line->y1, &line->z1, &line->x2, &line->y2, &line->z2}) != 6 ||
            !allFinite({line->x1, line->y1, line->z1, line->x2, line->y2, line->z2}))
            return {nullptr, "Error in CAD line data."};
        return {std::move(line)};
    }
    case 'A': {
        auto arc = std::make_unique<CadArc>();
        if (in.scan("%lf %lf %lf %lf %lf %lf\n", {&arc->cx, &arc->cy, &arc->cz, &arc->radius,
                                                  &arc->startAngle, &arc->endAngle}) != 6 ||
            !allFinite({arc->cx, arc->cy, arc->cz, arc->radius, arc->startAngle, arc->endAngle}))
            return {nullptr, "Error in CAD arc data."};
        return {std::move(arc)};
    }
    case 'P': {
        auto point = std::make_unique<CadPoint>();
        if (in.scan("%lf %lf %lf\n", {&point->x, &point->y, &point->z}) != 3 ||
            !allFinite({point->x, point->y, point->z}))
            break;
        return {std::move(point)};
    }
    default:
        break;
    }
    return {nullptr, "Error in the CAD data."};
}

} // namespace ruvize
