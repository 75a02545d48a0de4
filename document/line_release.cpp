#include "document/line_release.h"

#include <system_error>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ruvize {

LineRelease::~LineRelease()
{
    finish();
}

void LineRelease::release(std::vector<std::string> lines)
{
    if (lines.size() < kLinesWorthAThread)
        return;
    // One run at a time: the run before is normally long gone, and if not, it goes first.
    finish();
    try {
        freeing_ = std::async(std::launch::async, [lines = std::move(lines)]() mutable {
            // Freed here, not where the task's state is destroyed (on the caller's thread).
            std::vector<std::string>().swap(lines);
#ifdef __GLIBC__
            // The heap keeps small blocks freed by another thread apart until an allocation of
            // the window's thread merges them: a million of them took it 25 ms. Merged here, and
            // the pages given back.
            malloc_trim(0);
#endif
        });
    } catch (const std::system_error &) {
        // No thread to be had: the lines went with the task, freed here.
    }
}

void LineRelease::finish()
{
    if (freeing_.valid())
        freeing_.get();
}

} // namespace ruvize
