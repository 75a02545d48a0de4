#include "cad/cad_record.h"

#include "document/file_io.h"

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

} // namespace ruvize
