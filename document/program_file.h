#pragma once

#include <cstddef>
#include <cstdio>

namespace ruvize {

class FileSink;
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

// Writes the program file's bytes to a sink a few items (CAD records or lines) at a time, so
// that a large program can be written in slices between other work. The program must not
// change between the slices: after a change, start again with a new writer.
class ProgramWriter {
public:
    ProgramWriter(const NcProgram &program, FileSink &out) : program_(program), out_(out) {}

    // Writes the next `items` CAD records or lines (the header and tools and the grid and end
    // records come with the first and the last entity); true once the whole program is in the
    // sink or the sink has failed.
    bool writeSome(std::size_t items);
    bool failed() const { return failed_; }

private:
    enum class Part { Head, Entities, Lines, Done };

    const NcProgram &program_;
    FileSink &out_;
    Part part_ = Part::Head;
    int next_ = 0; // the next entity or line
    bool failed_ = false;
};

// Writes the document to a file opened "wb" and flushes it. On false the message
// "Disk Full/Disk IO Error - Program not saved correctly" has been shown.
[[nodiscard]] bool writeProgram(NcProgram &program, std::FILE *file);

} // namespace ruvize
