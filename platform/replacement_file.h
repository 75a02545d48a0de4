#pragma once

#include <cstdio>
#include <string>

namespace ruvize {

// A file that replaces another only once it has been written completely: the text goes to a
// temporary file beside the target, which commit() flushes to the disk and renames over the
// target. Until then, and whenever anything fails, the previous file stays as it was; an
// uncommitted temporary file is removed. A target that is a symbolic link is replaced at the
// file the link points to, so the link stays.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::string &target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The temporary file opened for binary writing; null when it could not be created (or the
    // target exists but may not be written).
    std::FILE *file() const { return file_; }
    bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE *file_ = nullptr;
};

} // namespace ruvize
