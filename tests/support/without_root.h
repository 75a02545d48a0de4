#pragma once

#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruvize::testing {

// The user "nobody": what a test makes look foreign, and who runs the checks that root's
// rights would make pointless.
inline constexpr uid_t kNobody = 65534;

// Runs the check as a user without special rights: as root in a child process that becomes
// nobody (the check's result is the child's exit status, so failures inside it show only as
// a false result), otherwise directly.
inline bool withoutRootRights(const std::function<bool()> &check)
{
    if (::geteuid() != 0)
        return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // The child never returns into the test runner, whatever happens in it.
        bool passed = false;
        try {
            passed = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 && check();
        } catch (...) {
        }
        ::_exit(passed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace ruvize::testing
