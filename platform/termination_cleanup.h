#pragma once

#include <filesystem>

namespace ruvize {

// What a process must not leave behind when SIGTERM or SIGINT ends it before it could remove
// it itself: its private files and directories. The handler removes every registered path
// (latest first, so files go before their directory) with calls that are safe in a signal
// handler, then lets the signal end the process as it would have. The window handles these
// signals in its event loop instead and ends cleanly; the command-line verbs use this.

// Registers a path (a file or an empty-once-its-files-are-gone directory). At most 32 paths;
// a path beyond that is left to the start-up clean-up of a later run.
void removeOnTermination(const std::filesystem::path &path);
// The path was removed, or is kept on purpose.
void forgetOnTermination(const std::filesystem::path &path);

// Installs the handler for SIGTERM and SIGINT.
void installTerminationCleanup();

} // namespace ruvize
