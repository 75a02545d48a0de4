#pragma once

#include "document/program_snapshot.h"

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace ruvize {

class Clock;
class NcProgram;

// Where recovery copies live: $XDG_STATE_HOME/ruvize, else ~/.local/state/ruvize; empty when
// neither variable is set (no copies are kept then).
std::filesystem::path recoveryDirectory();

// Makes the recovery directory when it is missing (readable by the user only) and checks that
// it is fit for copies of the user's work: a directory of the user's own (not a link to
// another's) that no other user may write. Empty when it is; otherwise the message telling
// the operator why no copies are kept.
std::string prepareRecoveryDirectory(const std::filesystem::path &directory);

// A copy of the unsaved program of this run, kept so that a crash or a power cut loses at most
// the last few seconds of work. The file is "recovery-<pid>-<random>.ncm" in the directory: one
// per running program. The run holds a lock on its copy for as long as it lives, which is how
// a later run tells a copy whose writer is gone (the lock goes with the process, however it
// ended) from one being kept by a live run. A copy is the program file's bytes after a few
// lines naming the program and its last change, readable by the user only, written by
// temporary file and rename, so a crash while writing leaves the previous copy. Nothing is
// written while the directory fails prepareRecoveryDirectory.
//
// The window never waits for a copy: the program's text is taken in slices of a few
// milliseconds, one a tick, begun again after any edit in between (so a copy is always the
// program as it was at one moment), and the finished text goes to a worker thread that writes
// it to the disk. The worker touches nothing but that text and the copy's file; the only copy
// of the program it needs is the text itself.
class RecoveryCopy {
public:
    // A copy is written once this long has passed since the last edit: typing goes on
    // undisturbed, and a pause writes what was typed.
    static constexpr std::int64_t kQuietMilliseconds = 3000;

    RecoveryCopy(NcProgram &program, Clock &clock,
                 std::filesystem::path directory = recoveryDirectory());
    ~RecoveryCopy();
    RecoveryCopy(const RecoveryCopy &) = delete;
    RecoveryCopy &operator=(const RecoveryCopy &) = delete;

    // The longest a tick takes the program's text for.
    static constexpr std::int64_t kSliceMicroseconds = 3000;

    // Called regularly (about every second, and more often while takingText()): notes edits,
    // takes the program's text and has the copy written once the program has had unsaved
    // changes and no edit for kQuietMilliseconds, and removes it when the program has no
    // unsaved changes (after a save, New or Open).
    void tick();
    // The program's text is being taken for a copy, a slice a tick.
    bool takingText() const { return snapshot_ != nullptr; }
    // Waits for a copy that the worker is writing to be on the disk (or to have failed).
    void finishWriting();
    // Writes the copy at once when the program has unsaved changes (the program is being ended
    // by a signal); true when a copy of the present state exists afterwards.
    [[nodiscard]] bool writeNow();
    // Removes the copy (and gives up its lock): the program ends cleanly, its changes saved or
    // deliberately dropped.
    void remove();

    const std::filesystem::path &path() const { return path_; }

private:
    // What the worker did with a snapshot.
    struct WrittenCopy {
        bool written = false;
        int lock = -1; // the new copy's open descriptor, holding its lock
        std::uint64_t edits = 0;
    };
    // Writes a copy from the whole text of a snapshot, which it frees; run on the worker.
    static WrittenCopy writeFile(const std::filesystem::path &path, const std::string &header,
                                 ProgramText text, std::uint64_t edits);
    std::string headerText() const;
    void startWriting();
    void takeWrittenCopy(const WrittenCopy &copy);

    NcProgram &program_;
    Clock &clock_;
    std::filesystem::path path_;
    std::uint64_t seenEdits_ = 0;
    std::uint64_t writtenEdits_ = 0;
    std::int64_t lastEditAt_ = 0;
    std::time_t lastEditTime_ = 0;
    bool written_ = false;
    int lock_ = -1; // an open descriptor of the present copy, holding its lock
    std::unique_ptr<ProgramSnapshot> snapshot_; // the text being taken for the next copy
    std::future<WrittenCopy> writing_;          // the worker writing a copy
};

// A copy left by a run that is no longer alive.
struct LeftRecoveryCopy {
    std::filesystem::path file;
    std::string path;  // the program's file as the copy names it, empty for a program never saved
    std::string title; // the name shown in the title bar
    std::time_t lastChange = 0;
};

// The copies of ended runs in the directory, newest first. Only the user's own regular files
// in a directory that passes prepareRecoveryDirectory count; copies that cannot be read or
// that a live run holds are left out (and left alone).
std::vector<LeftRecoveryCopy>
findLeftRecoveryCopies(const std::filesystem::path &directory = recoveryDirectory());

// Offers each left copy, newest first, in a message box naming the program, the file it would
// be saved as and the time of its last change, with Recover and Discard. Recover opens the copy
// in the program as a changed, unsaved program under its old title, its file only proposed: the
// first Save asks where to save it (the offers end there: one program is open at a time; the
// copy goes once this run has its own); Discard deletes the copy; a box closed without a choice
// keeps it for the next start. A copy stays locked while it is offered, so a second run
// starting at the same time does not offer it too. True when a program was recovered.
bool offerLeftRecoveryCopies(NcProgram &program, RecoveryCopy &own,
                             const std::filesystem::path &directory = recoveryDirectory());

} // namespace ruvize
