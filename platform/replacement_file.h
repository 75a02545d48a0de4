#pragma once

#include <cstdio>
#include <string>

namespace ruvize {

// A file that replaces another only once it has been written completely: the text goes to a
// temporary file beside the target, which commit() flushes to the disk and renames over the
// target. Until then, and whenever anything fails, the previous file stays as it was; an
// uncommitted temporary file is removed. A target that is a symbolic link is replaced at the
// file the link points to, so the link stays. The new file keeps the old one's permissions and,
// where the process may set them, its owner and group; once renamed, the directory is flushed
// too, so the rename itself survives a power cut. The temporary file is ".NAME-PID-XXXXXX": a
// save killed half-way leaves one, and the next save of the same file removes it once its
// process is gone.
enum class ReplacementProblem { None, FileNotWritable, FolderNotWritable, Other };

class ReplacementFile {
public:
    explicit ReplacementFile(const std::string &target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The temporary file opened for binary writing; null when it could not be created (or the
    // target exists but may not be written).
    std::FILE *file() const { return file_; }
    // Why file() is null.
    ReplacementProblem problem() const { return problem_; }
    [[nodiscard]] bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE *file_ = nullptr;
    ReplacementProblem problem_ = ReplacementProblem::None;
};

} // namespace ruvize
