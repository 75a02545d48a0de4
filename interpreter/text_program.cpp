/*
 * Loads a program into one string and serves its lines from offset and length pairs. read()
 * gathers the whole file before calling setText(), so a failed open or read leaves the previous
 * program in place. setText() must rebuild the pairs, since they index the string it replaces.
 */
#include "interpreter/text_program.h"

#include "interpreter/document_program.h"

#include <cstdio>

namespace ruvize {

bool TextProgram::read(const std::string &path)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::string text;
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return false;
    setText(std::move(text));
    return true;
}

void TextProgram::setText(std::string text)
{
    text_ = std::move(text);
    splitLines();
}

void TextProgram::splitLines()
{
    lines_.clear();
    std::size_t start = 0;
    while (start < text_.size()) {
        std::size_t end = text_.find('\n', start);
        if (end == std::string::npos)
            end = text_.size();
        std::size_t stop = end;
        if (stop > start && text_[stop - 1] == '\r')
            --stop;
        // "A\r\nB" gives {0, 1} and {3, 1}; a line feed at the very end adds no empty line after
        // it.
        lines_.push_back({start, stop - start});
        start = end + 1;
    }
}

ToolData TextProgram::tool(int number) const
{
    return toolDataOf(tools_, number);
}

} // namespace ruvize
