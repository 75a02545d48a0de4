#pragma once

#include <filesystem>
#include <string>

namespace ruvize {

// Directories private to one run of the program, in the system's temporary directory. The
// name carries the process id of the run ("<prefix>-<pid>-XXXXXX"), so that a later run can
// tell the leftovers of a run that was killed from the directory of a run that still lives.

// The system's temporary directory (/tmp when none is configured).
std::filesystem::path temporaryDirectory();

// Makes a fresh directory, readable by its owner only. Throws std::runtime_error when it
// cannot be made.
std::filesystem::path makeRunDirectory(const std::string &prefix,
                                       const std::filesystem::path &base = temporaryDirectory());

// Whether a file name of the form "<prefix>-<pid>-..." was left by a run whose process no
// longer exists; false for a live run and for names of any other form.
bool leftByDeadRun(const std::string &name, const std::string &prefix);

// Removes the directories "<prefix>-<pid>-..." in base that this user owns and whose process
// no longer exists. Anything else (other users' directories, symbolic links, plain files,
// names without a process id, live runs) is left alone. Returns how many were removed.
int removeStaleRunDirectories(const std::string &prefix,
                              const std::filesystem::path &base = temporaryDirectory());

} // namespace ruvize
