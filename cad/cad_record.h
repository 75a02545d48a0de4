#pragma once

#include "cad/cad_entity.h"

#include <memory>

namespace ruvize {

class FileSink;
class TextScanner;

// Writes an entity record of the program file: "( <letter>" and the values as "%.6f", each
// after one blank, then a line feed.
[[nodiscard]] bool writeEntityRecord(FileSink &out, char letter, const double *values, int count);

// What reading one entity record gave: the entity, or the message that says why not.
struct EntityRecordRead {
    std::unique_ptr<CadEntity> entity;
    const char *error = nullptr;
};

// Reads the values of the entity record that "( <letter>" began, up to its line feed: 'L' a
// line, 'A' an arc, 'P' a point. Any other letter is an error in the CAD data.
[[nodiscard]] EntityRecordRead readEntityRecord(TextScanner &in, char letter);

} // namespace ruvize
