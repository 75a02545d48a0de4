#include "app/gui_main.h"
#include "app/verbs.h"
#include "platform/termination_cleanup.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool displayAvailable()
{
    // An explicitly chosen Qt platform (offscreen, for instance) needs no display server.
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

void printUsage(std::ostream &out)
{
    out << "Usage: ruvize                 start the workshop program (needs a display)\n"
        << "       ruvize FILE.ncm        start it with that program open\n"
        << "       ruvize --version       print the version\n"
        << "       ruvize VERB ARGS...    work from the command line:\n"
        << ruvize::verbListing();
}

// A verb whose listing could not be written (a full disk, a closed pipe) has failed, whatever
// the programs did: a truncated toolpath must not pass for a good one.
int withWrittenOutput(int status)
{
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "ruvize: the output could not be written\n";
        return std::max(status, 2);
    }
    return status;
}

// Qt keeps per-user runtime files in XDG_RUNTIME_DIR; a bare shell (a remote login, a CI job)
// has none, and Qt then warns on every start, in the middle of a verb's messages. Use the
// directory Qt would fall back to, but only when it is ours and private.
void provideRuntimeDirectory()
{
    if (const char *given = std::getenv("XDG_RUNTIME_DIR"); given && *given)
        return;
    const std::string directory = "/tmp/runtime-" + std::to_string(::getuid());
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    struct stat status {};
    if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
        return;
    ::setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
}

// An argument that names a file rather than a verb: it exists, or has the look of a path. A
// mistyped verb ("chek") still gets the unknown-verb message.
bool looksLikeFile(const std::string &argument)
{
    struct stat status {};
    return argument.find_first_of("./") != std::string::npos ||
           ::stat(argument.c_str(), &status) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    provideRuntimeDirectory();
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty()) {
        const std::string &name = arguments.front();
        if (name == "--help" || name == "-h" || name == "help") {
            printUsage(std::cout);
            return 0;
        }
        if (name == "--version") {
            std::cout << "ruvize " << RUVIZE_VERSION << '\n';
            return withWrittenOutput(0);
        }
        if (const ruvize::Verb *verb = ruvize::findVerb(name)) {
            ruvize::installTerminationCleanup();
            return withWrittenOutput(verb->run({arguments.begin() + 1, arguments.end()}));
        }
        if (arguments.size() != 1 || name.rfind("-", 0) == 0 || !looksLikeFile(name)) {
            std::cerr << "ruvize: unknown verb \"" << name << "\"\n";
            printUsage(std::cerr);
            return 2;
        }
    }
    if (!displayAvailable()) {
        std::cerr << "ruvize: no display is available (DISPLAY is not set), so the window cannot "
                     "open.\nStart it from a desktop session, or run it under Xvfb "
                     "(xvfb-run build/ruvize).\nWithout a display these commands work:\n";
        printUsage(std::cerr);
        return 1;
    }
    return ruvize::runWindowedProgram(argc, argv, arguments.empty() ? "" : arguments.front());
}
