#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ruvize {

// What tells one version of a file from the next without reading it: where it is stored, its
// size and its modification time to the nanosecond. A save by rename gives the file a new
// identity too, so a rewrite within the same clock tick and of the same size still shows.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the file a path names (through links); nothing when there is no such file.
std::optional<FileStamp> fileStamp(const std::string &path);
// The stamp of an open file.
std::optional<FileStamp> fileStamp(int descriptor);

} // namespace ruvize
