#include "platform/secret_memory.h"

#include <sys/prctl.h>

#include <cstring>

namespace ruvize {

void wipeSecret(std::string &text)
{
    // Growing to the capacity never reallocates and brings the bytes beyond the text (a
    // shorter text once held there) into the range that may be written.
    text.resize(text.capacity());
    // explicit_bzero is never left out as a store to memory about to be freed.
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

CoreDumpsOff::CoreDumpsOff()
{
    dumpable_ = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    if (dumpable_ >= 0)
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    if (::getrlimit(RLIMIT_CORE, &coreLimit_) == 0) {
        coreLimitSaved_ = true;
        // Only the soft limit is lowered: an unprivileged process may raise it again.
        rlimit none = coreLimit_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &none);
    }
}

CoreDumpsOff::~CoreDumpsOff()
{
    if (coreLimitSaved_)
        ::setrlimit(RLIMIT_CORE, &coreLimit_);
    if (dumpable_ >= 0)
        ::prctl(PR_SET_DUMPABLE, dumpable_, 0, 0, 0);
}

} // namespace ruvize
