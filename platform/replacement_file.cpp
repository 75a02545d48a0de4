#include "platform/replacement_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ruvize {

ReplacementFile::ReplacementFile(const std::string &target) : target_(target)
{
    std::error_code error;
    if (std::filesystem::is_symlink(target_, error)) {
        std::filesystem::path resolved = std::filesystem::canonical(target_, error);
        if (!error)
            target_ = resolved.string();
    }
    struct stat existing {};
    bool exists = ::stat(target_.c_str(), &existing) == 0;
    // Writing over a file we may not write would fail in place; it must fail here too.
    if (exists && ::access(target_.c_str(), W_OK) != 0)
        return;

    std::filesystem::path path(target_);
    std::string pattern =
        (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    if (path.parent_path().empty())
        pattern = "." + path.filename().string() + ".XXXXXX";
    int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        return;
    temporary_ = pattern;

    // The new file gets the old one's permissions, or those a plain create would give.
    mode_t mode = 0;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(descriptor, mode);

    file_ = ::fdopen(descriptor, "wb");
    if (!file_) {
        ::close(descriptor);
        discard();
    }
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
    return true;
}

} // namespace ruvize
