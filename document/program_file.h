#pragma once

#include <cstdio>

namespace ruvize {

class NcProgram;

inline constexpr const char *kReturnOnlyLineEnds =
    "The lines of this file end in carriage returns only. RU Vize reads files whose lines end "
    "in line feeds (or carriage return and line feed): convert the file first.";

// What reading a program file gave.
struct ProgramRead {
    bool loaded = false;
    // A line named the units (the first G70 or G71 decides them).
    bool unitsNamed = false;
};

// Reads a program file (opened "rb") into a document that New has just emptied. When not
// loaded a message has been shown and the document is partly filled; the caller resets it.
[[nodiscard]] ProgramRead readProgram(NcProgram &program, std::FILE *file);

// Writes the document to a file opened "wb" and flushes it. On false the message
// "Disk Full/Disk IO Error - Program not saved correctly" has been shown.
[[nodiscard]] bool writeProgram(NcProgram &program, std::FILE *file);

} // namespace ruvize
