#include "document/recovery_copy.h"

#include "document/nc_program.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/replacement_file.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ruvize {
namespace {

constexpr const char *kPrefix = "recovery";
constexpr const char *kExtension = ".ncm";
constexpr const char *kMagic = "( RU Vize recovery copy";

std::string randomTag()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    std::string tag;
    for (int i = 0; i < 8; ++i)
        tag += kLetters[pick(device)];
    return tag;
}

// File names are free text: a line feed in one must not end its header line early.
std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

std::string unescaped(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            out += text[i + 1] == 'n' ? '\n' : text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Why a directory is unfit for recovery copies, as the end of a sentence; empty when it is fit.
// stat follows a link: what counts is the directory the copies would land in.
std::string directoryProblem(const std::filesystem::path &directory)
{
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0)
        return "could not be created";
    if (!S_ISDIR(info.st_mode))
        return "is not a folder";
    if (info.st_uid != ::geteuid())
        return "belongs to another user";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "may be written by other users";
    return {};
}

// One header line "( KEY VALUE"; false when the line is not that key's.
bool readHeaderLine(std::FILE *file, const std::string &key, std::string &value)
{
    char *line = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = ::getline(&line, &capacity, file);
    std::string text = length > 0 ? std::string(line, static_cast<std::size_t>(length)) : "";
    std::free(line);
    const std::string head = "( " + key + " ";
    if (text.empty() || text.back() != '\n' || text.compare(0, head.size(), head) != 0)
        return false;
    value = unescaped(text.substr(head.size(), text.size() - head.size() - 1));
    return true;
}

struct FileCloser {
    void operator()(std::FILE *file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

std::string localTime(std::time_t time)
{
    std::tm parts{};
    char text[32] = "";
    if (::localtime_r(&time, &parts))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// Opens a copy and reads its header; the file is left at the program's first byte and locked,
// so no other run takes it meanwhile. Nothing when the copy is not the user's own regular file,
// when a live run holds it, or when its header cannot be read.
OpenFile openCopy(const std::filesystem::path &file, LeftRecoveryCopy &copy)
{
    // O_NOFOLLOW: a link at a copy's name leads nowhere; O_NONBLOCK: nor does a FIFO block.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return nullptr;
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    OpenFile opened(::fdopen(descriptor, "rb"));
    if (!opened) {
        ::close(descriptor);
        return nullptr;
    }
    std::string magic, changed;
    char *line = nullptr;
    std::size_t capacity = 0;
    const ssize_t length = ::getline(&line, &capacity, opened.get());
    if (length > 0)
        magic.assign(line, static_cast<std::size_t>(length));
    std::free(line);
    if (magic != std::string(kMagic) + "\n" || !readHeaderLine(opened.get(), "path", copy.path) ||
        !readHeaderLine(opened.get(), "title", copy.title) ||
        !readHeaderLine(opened.get(), "changed", changed))
        return nullptr;
    // A program with a file goes by that file's name, as when it was opened.
    if (!copy.path.empty())
        copy.title = std::filesystem::path(copy.path).filename().string();
    char *end = nullptr;
    copy.lastChange = static_cast<std::time_t>(std::strtoll(changed.c_str(), &end, 10));
    copy.file = file;
    return opened;
}

bool isCopyName(const std::string &name)
{
    const std::string head = std::string(kPrefix) + "-";
    return name.size() > head.size() && name.compare(0, head.size(), head) == 0 &&
           std::filesystem::path(name).extension() == kExtension;
}

std::string offerText(const LeftRecoveryCopy &copy)
{
    const std::string where =
        copy.path.empty() ? "The program was never saved: File > Save asks for its name."
                          : "It is saved as '" + copy.path +
                                "' only once you confirm that name: File > Save proposes it.";
    return "RU Vize ended without saving the program '" + copy.title +
           "'. A recovery copy of it, last changed " + localTime(copy.lastChange) +
           ", was kept.\n\nRecover opens it as a changed program. " + where +
           "\nDiscard deletes the copy.";
}

} // namespace

std::string prepareRecoveryDirectory(const std::filesystem::path &directory)
{
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(directory, error))) {
        std::filesystem::create_directories(directory.parent_path(), error);
        ::mkdir(directory.c_str(), 0700);
    }
    const std::string problem = directoryProblem(directory);
    if (problem.empty())
        return {};
    return "RU Vize keeps no recovery copies of unsaved programs in this run: the folder '" +
           directory.string() + "' " + problem +
           ". Make it a folder of your own that no other user may write (chmod 700), then "
           "start RU Vize again.";
}

std::filesystem::path recoveryDirectory()
{
    if (const char *state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return std::filesystem::path(state) / "ruvize";
    if (const char *home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".local/state/ruvize";
    return {};
}

RecoveryCopy::RecoveryCopy(NcProgram &program, Clock &clock, std::filesystem::path directory)
    : program_(program), clock_(clock), seenEdits_(program.editCount()),
      writtenEdits_(program.editCount())
{
    if (!directory.empty())
        path_ = directory / (std::string(kPrefix) + "-" + std::to_string(::getpid()) + "-" +
                             randomTag() + kExtension);
}

void RecoveryCopy::tick()
{
    if (path_.empty())
        return;
    if (writing_.valid() && writing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeWrittenCopy(writing_.get());
    if (!program_.changed()) {
        snapshot_.reset();
        if (writing_.valid())
            return; // removed once it has landed, at a later tick: the window does not wait
        if (written_)
            remove();
        writtenEdits_ = seenEdits_ = program_.editCount();
        return;
    }
    const std::int64_t now = clock_.milliseconds();
    if (program_.editCount() != seenEdits_) {
        seenEdits_ = program_.editCount();
        lastEditAt_ = now;
        lastEditTime_ = std::time(nullptr);
        snapshot_.reset(); // half of it is the program before this edit
        return;
    }
    // A failed write leaves the edits counted as unwritten, so a later tick tries again; one
    // copy is written at a time.
    if (seenEdits_ == writtenEdits_ || now - lastEditAt_ < kQuietMilliseconds || writing_.valid())
        return;
    if (!snapshot_)
        snapshot_ = std::make_unique<ProgramSnapshot>(program_);
    if (snapshot_->takeUntil(clock_, clock_.microseconds() + kSliceMicroseconds))
        startWriting();
}

void RecoveryCopy::startWriting()
{
    const std::unique_ptr<ProgramSnapshot> snapshot = std::move(snapshot_);
    if (snapshot->failed())
        return;
    try {
        // The worker frees the text too: giving back the pages of a large program takes a while.
        writing_ = std::async(std::launch::async,
                              [path = path_, header = headerText(), text = snapshot->release(),
                               edits = snapshot->edits()]() mutable {
                                  return writeFile(path, header, std::move(text), edits);
                              });
    } catch (const std::system_error &) {
        // No thread to be had: the next tick takes the text again and tries once more.
    }
}

bool RecoveryCopy::writeNow()
{
    if (path_.empty() || !program_.changed())
        return false;
    finishWriting();
    snapshot_.reset();
    if (program_.editCount() != seenEdits_) {
        seenEdits_ = program_.editCount();
        lastEditTime_ = std::time(nullptr);
    }
    if (written_ && writtenEdits_ == seenEdits_)
        return true;
    // The program is ending: the whole text at once, and the copy written before returning.
    ProgramSnapshot whole(program_);
    (void)whole.takeUntil(clock_, std::numeric_limits<std::int64_t>::max());
    if (whole.failed())
        return false;
    takeWrittenCopy(writeFile(path_, headerText(), whole.release(), whole.edits()));
    return written_ && writtenEdits_ == seenEdits_;
}

void RecoveryCopy::finishWriting()
{
    if (writing_.valid())
        takeWrittenCopy(writing_.get());
}

RecoveryCopy::~RecoveryCopy()
{
    finishWriting();
    if (lock_ >= 0)
        ::close(lock_);
}

std::string RecoveryCopy::headerText() const
{
    // A recovered program's file is only proposed; a later copy proposes it again.
    const std::string &file = program_.path().empty() ? program_.proposedPath() : program_.path();
    return std::string(kMagic) + "\n( path " + escaped(file) + "\n( title " +
           escaped(program_.title()) + "\n( changed " +
           std::to_string(static_cast<long long>(lastEditTime_)) + "\n";
}

RecoveryCopy::WrittenCopy RecoveryCopy::writeFile(const std::filesystem::path &path,
                                                  const std::string &header, ProgramText text,
                                                  std::uint64_t edits)
{
    const WrittenCopy failed{.edits = edits};
    // Checked at every write: the directory may have been replaced since the last one.
    if (!prepareRecoveryDirectory(path.parent_path()).empty())
        return failed;
    ReplacementFile target(path.string(), {.link = LinkAtTarget::Replace, .ownerOnly = true});
    if (!target.file())
        return failed;
    // The lock belongs to the open file, which a duplicate descriptor keeps open past the
    // commit: the new copy is locked from the moment it has its name.
    const int lock = ::fcntl(::fileno(target.file()), F_DUPFD_CLOEXEC, 0);
    if (lock < 0)
        return failed;
    bool written = ::flock(lock, LOCK_EX | LOCK_NB) == 0 &&
                   std::fwrite(header.data(), 1, header.size(), target.file()) == header.size();
    for (const std::string &block : text.blocks())
        written =
            written && std::fwrite(block.data(), 1, block.size(), target.file()) == block.size();
    if (!written || !target.commit()) {
        ::close(lock);
        return failed;
    }
    return {.written = true, .lock = lock, .edits = edits};
}

void RecoveryCopy::takeWrittenCopy(const WrittenCopy &copy)
{
    if (!copy.written)
        return;
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = copy.lock;
    written_ = true;
    writtenEdits_ = copy.edits;
}

void RecoveryCopy::remove()
{
    if (path_.empty())
        return;
    snapshot_.reset();
    finishWriting(); // a copy on its way lands first, so that none is left behind
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    if (lock_ >= 0) {
        ::close(lock_);
        lock_ = -1;
    }
    written_ = false;
}

std::vector<LeftRecoveryCopy> findLeftRecoveryCopies(const std::filesystem::path &directory)
{
    std::vector<LeftRecoveryCopy> copies;
    std::error_code error;
    if (directory.empty() || !directoryProblem(directory).empty())
        return copies;
    for (const auto &entry : std::filesystem::directory_iterator(directory, error)) {
        if (!isCopyName(entry.path().filename().string()))
            continue;
        LeftRecoveryCopy copy;
        if (openCopy(entry.path(), copy))
            copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(),
              [](const LeftRecoveryCopy &a, const LeftRecoveryCopy &b) {
                  return a.lastChange > b.lastChange;
              });
    return copies;
}

bool offerLeftRecoveryCopies(NcProgram &program, RecoveryCopy &own,
                             const std::filesystem::path &directory)
{
    for (const LeftRecoveryCopy &found : findLeftRecoveryCopies(directory)) {
        // Opened again and held locked while the operator decides.
        LeftRecoveryCopy copy;
        OpenFile file = openCopy(found.file, copy);
        if (!file)
            continue; // another run took it meanwhile
        const MessageAnswer answer =
            program.messages().show(offerText(copy), kProgramCaption, MessageIcon::Question,
                                    MessageButtons::RecoverDiscard);
        if (answer == MessageAnswer::No) {
            std::error_code ignored;
            std::filesystem::remove(copy.file, ignored);
            continue;
        }
        if (answer != MessageAnswer::Yes)
            continue;
        if (!program.openRecovered(file.get(), copy.path, copy.title))
            continue; // the reader has said why; the copy stays for a closer look
        file.reset();
        // The dead run's copy goes only once this run keeps one of its own.
        if (own.writeNow()) {
            std::error_code ignored;
            std::filesystem::remove(copy.file, ignored);
        }
        return true;
    }
    return false;
}

} // namespace ruvize
