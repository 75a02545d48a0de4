/*
 * Keeps one tool number as text, and counts a write as done only when the replacement's commit
 * succeeds.
 */
#include "machine/last_tool_file.h"

#include "platform/replacement_file.h"

#include <cstdio>

namespace ruvize {

int readLastTool(const std::string &path, int fallback)
{
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file)
        return fallback;
    int tool = fallback;
    // An empty file gives EOF and text that is no number gives 0, so testing for 1 catches both.
    if (std::fscanf(file, "%d", &tool) != 1)
        tool = fallback;
    std::fclose(file);
    return tool;
}

bool writeLastTool(const std::string &path, int tool)
{
    ReplacementFile replacement(path);
    if (!replacement.file())
        return false;
    if (std::fprintf(replacement.file(), "%d\n", tool) < 0)
        return false;
    return replacement.commit();
}

} // namespace ruvize
