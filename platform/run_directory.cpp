#include "platform/run_directory.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ruvize {
namespace {

// The process id in "<prefix>-<pid>-<anything>", if the name has that form.
std::optional<pid_t> ownerProcess(const std::string &name, const std::string &prefix)
{
    const std::string head = prefix + "-";
    if (name.compare(0, head.size(), head) != 0)
        return std::nullopt;
    const char *first = name.data() + head.size();
    const char *last = name.data() + name.size();
    long pid = 0;
    const auto [end, error] = std::from_chars(first, last, pid);
    if (error != std::errc{} || end == first || end == last || *end != '-' || pid <= 0)
        return std::nullopt;
    return static_cast<pid_t>(pid);
}

// Signal 0 only asks whether the process exists; a process of another user answers EPERM,
// which counts as alive.
bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

bool leftByDeadRun(const std::string &name, const std::string &prefix)
{
    const std::optional<pid_t> pid = ownerProcess(name, prefix);
    return pid && processGone(*pid);
}

std::filesystem::path temporaryDirectory()
{
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : base;
}

std::filesystem::path makeRunDirectory(const std::string &prefix, const std::filesystem::path &base)
{
    std::string pattern = (base / (prefix + "-" + std::to_string(::getpid()) + "-XXXXXX")).string();
    // mkdtemp makes the directory readable by its owner only.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("The directory " + pattern + " could not be created.");
    return pattern;
}

int removeStaleRunDirectories(const std::string &prefix, const std::filesystem::path &base)
{
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(base, error);
    if (error)
        return 0;
    for (const std::filesystem::directory_entry &entry : entries) {
        if (!leftByDeadRun(entry.path().filename().string(), prefix))
            continue;
        // lstat: a link planted under our name must not lead the removal elsewhere.
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        std::error_code ignored;
        if (std::filesystem::remove_all(entry.path(), ignored) > 0 && !ignored)
            ++removed;
    }
    return removed;
}

} // namespace ruvize
