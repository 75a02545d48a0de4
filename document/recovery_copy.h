#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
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

    // Called regularly (about every second): notes edits, writes the copy once the program has
    // had unsaved changes and no edit for kQuietMilliseconds, and removes it when the program
    // has no unsaved changes (after a save, New or Open).
    void tick();
    // Writes the copy at once when the program has unsaved changes (the program is being ended
    // by a signal); true when a copy of the present state exists afterwards.
    [[nodiscard]] bool writeNow();
    // Removes the copy (and gives up its lock): the program ends cleanly, its changes saved or
    // deliberately dropped.
    void remove();

    const std::filesystem::path &path() const { return path_; }

private:
    [[nodiscard]] bool write();

    NcProgram &program_;
    Clock &clock_;
    std::filesystem::path path_;
    std::uint64_t seenEdits_ = 0;
    std::uint64_t writtenEdits_ = 0;
    std::int64_t lastEditAt_ = 0;
    std::time_t lastEditTime_ = 0;
    bool written_ = false;
    int lock_ = -1; // an open descriptor of the present copy, holding its lock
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
