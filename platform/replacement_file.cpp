#include "platform/replacement_file.h"

#include "platform/run_directory.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvize {
namespace {

// The prefix of the temporary files of a target: ".NAME", followed by "-PID-XXXXXX".
std::string temporaryPrefix(const std::filesystem::path &target)
{
    return "." + target.filename().string();
}

// Removes what saves of this target that were killed left behind: our own regular files only.
void removeLeftTemporaries(const std::filesystem::path &target)
{
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string prefix = temporaryPrefix(target);
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        struct stat info {};
        if (!leftByDeadRun(entry.path().filename().string(), prefix) ||
            ::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::getuid())
            continue;
        ::unlink(entry.path().c_str());
    }
}

// Owner and group as before where the process may set them (the owner only as root, a group
// only one of ours); otherwise the file stays ours, as any new file would be. False then.
bool keepOwnerAndGroup(int descriptor, const struct stat &existing)
{
    return ::fchown(descriptor, existing.st_uid, existing.st_gid) == 0 ||
           ::fchown(descriptor, static_cast<uid_t>(-1), existing.st_gid) == 0;
}

// Flushes a directory's entries, so a rename in it is on the disk.
bool syncFolder(const std::filesystem::path &target)
{
    const std::string folder =
        target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// The file a link at the target leads to, when every link on the way and the file are the
// user's own; nothing when a link is another user's, leads to another user's file, dangles or
// loops.
std::optional<std::filesystem::path> ownLinkedFile(std::filesystem::path path)
{
    constexpr int kMostLinks = 40; // as the system's own limit on links in a path
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        struct stat entry {};
        if (::lstat(path.c_str(), &entry) != 0 || entry.st_uid != ::geteuid())
            return std::nullopt;
        if (!S_ISLNK(entry.st_mode))
            return S_ISREG(entry.st_mode) ? std::optional(path) : std::nullopt;
        std::error_code error;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

} // namespace

ReplacementFile::ReplacementFile(const std::string &target, ReplacementOptions options)
    : target_(target)
{
    struct stat existing {};
    bool exists = ::lstat(target_.c_str(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        const std::optional<std::filesystem::path> linked =
            options.link == LinkAtTarget::FollowOwn ? ownLinkedFile(target_) : std::nullopt;
        if (linked) {
            target_ = linked->lexically_normal().string();
            exists = ::lstat(target_.c_str(), &existing) == 0;
        } else {
            // The rename replaces the link itself; what it pointed to is not the file's past.
            exists = false;
        }
    }
    // Writing over a file we may not write would fail in place; it must fail here too.
    if (exists && ::access(target_.c_str(), W_OK) != 0) {
        problem_ = ReplacementProblem::FileNotWritable;
        return;
    }

    std::filesystem::path path(target_);
    removeLeftTemporaries(path);
    std::string pattern = (path.parent_path() /
                           (temporaryPrefix(path) + "-" + std::to_string(::getpid()) + "-XXXXXX"))
                              .string();
    // mkstemp creates the file exclusively (O_EXCL), readable by its owner only.
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        // Also a file we may write in a folder we may not: the new file needs the folder.
        problem_ = errno == EACCES || errno == EROFS ? ReplacementProblem::FolderNotWritable
                                                     : ReplacementProblem::Other;
        return;
    }
    temporary_ = pattern;

    // The new file gets the old one's permissions, or those a plain create would give.
    mode_t mode = 0;
    if (options.ownerOnly) {
        mode = 0600;
    } else if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(descriptor, mode);
    if (exists && !options.ownerOnly) {
        keepOwnerAndGroup(descriptor, existing);
        // A change of owner may clear the set-id bits; put the permissions back.
        ::fchmod(descriptor, mode);
    }

    file_ = ::fdopen(descriptor, "wb");
    if (!file_) {
        ::close(descriptor);
        discard();
    }
}

std::string ReplacementFile::descriptorPath() const
{
    return file_ ? "/proc/self/fd/" + std::to_string(::fileno(file_)) : std::string();
}
ReplacementFile::~ReplacementFile()
{
    discard();
}

void ReplacementFile::discard()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool ReplacementFile::commit()
{
    if (!file_)
        return false;
    bool written = std::fflush(file_) == 0 && !std::ferror(file_) && ::fsync(::fileno(file_)) == 0;
    bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    return syncFolder(target_);
}

} // namespace ruvize
