#pragma once

#include <cstdio>
#include <string>

namespace ruvize {

// A file that replaces another only once it has been written completely: the text goes to a
// temporary file beside the target, which commit() flushes to the disk and renames over the
// target. Until then, and whenever anything fails, the previous file stays as it was; an
// uncommitted temporary file is removed. The new file keeps the old one's permissions and,
// where the process may set them, its owner and group; once renamed, the directory is flushed
// too, so the rename itself survives a power cut. The temporary file is ".NAME-PID-XXXXXX",
// made under a fresh name that did not exist before (so nothing planted in a shared folder can
// take the text elsewhere); a save killed half-way leaves one, and the next save of the same
// file removes it once its process is gone.
enum class ReplacementProblem { None, FileNotWritable, FolderNotWritable, Other };

// What becomes of a symbolic link standing at the target.
enum class LinkAtTarget {
    // The link itself is replaced by the new file: nothing is written through it. For the
    // files the program makes (listings, pictures, recovery copies, new programs).
    Replace,
    // The file the link leads to is replaced and the link stays, when every link on the way and
    // that file are the user's own: a program or settings file the operator keeps elsewhere.
    // A link of another user, or one leading to another user's file, is replaced as above.
    FollowOwn,
};

struct ReplacementOptions {
    LinkAtTarget link = LinkAtTarget::Replace;
    // The new file is readable and writable by its owner only, whatever the old one allowed.
    bool ownerOnly = false;
};

class ReplacementFile {
public:
    explicit ReplacementFile(const std::string &target, ReplacementOptions options = {});
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile &) = delete;
    ReplacementFile &operator=(const ReplacementFile &) = delete;

    // The temporary file opened for binary writing; null when it could not be created (or the
    // target exists but may not be written).
    std::FILE *file() const { return file_; }
    // Why file() is null.
    ReplacementProblem problem() const { return problem_; }
    // The file that commit() replaces: the target, or the file its link leads to.
    const std::string &target() const { return target_; }
    // A name under which others (a library that writes only to a named file) reach the
    // temporary file itself, whatever happens to its name in the folder; empty without one.
    std::string descriptorPath() const;
    [[nodiscard]] bool commit();

private:
    void discard();

    std::string target_;
    std::string temporary_;
    std::FILE *file_ = nullptr;
    ReplacementProblem problem_ = ReplacementProblem::None;
};

} // namespace ruvize
