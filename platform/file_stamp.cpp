/*
 * Both lookups ask the kernel for a file's metadata and share one conversion, so a path and an
 * open descriptor of the same file give comparable stamps.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace ruvize {
namespace {

FileStamp stampOf(const struct stat &info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
            static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileStamp> fileStamp(const std::string &path)
{
    struct stat info {};
    // Any failure gives no stamp, a denied directory as much as a missing file.
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

std::optional<FileStamp> fileStamp(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return std::nullopt;
    return stampOf(info);
}

} // namespace ruvize
