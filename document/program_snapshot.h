#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

class Clock;
class FileSink;
class NcProgram;
class ProgramWriter;

// A program file's bytes held in memory, in blocks of a fixed size: growing never moves what
// is already there, so the text costs its own size and no more while it is taken.
class ProgramText {
public:
    void append(std::string_view bytes);
    const std::vector<std::string> &blocks() const { return blocks_; }

private:
    std::vector<std::string> blocks_;
};

// The program file's bytes as the program is at one moment, taken into memory a slice at a
// time on the program's own thread, so that not even a program of a million lines holds that
// thread up for long. The program must not change between the slices: a snapshot whose
// edits() no longer match the program's edit count is a mixture, to be dropped and begun again.
class ProgramSnapshot {
public:
    explicit ProgramSnapshot(const NcProgram &program);
    ~ProgramSnapshot();
    ProgramSnapshot(const ProgramSnapshot &) = delete;
    ProgramSnapshot &operator=(const ProgramSnapshot &) = delete;

    // Takes more of the program until the clock has reached `deadline` (microseconds); true
    // once the whole program is taken or taking it has failed.
    bool takeUntil(Clock &clock, std::int64_t deadline);
    bool failed() const { return failed_; }
    // The program's edit count when the snapshot began.
    std::uint64_t edits() const { return edits_; }
    // The whole text once takeUntil has returned true without failure; nothing after that.
    ProgramText release();

private:
    void close();

    std::uint64_t edits_;
    ProgramText text_;
    std::FILE *stream_ = nullptr; // a stream into text_
    std::unique_ptr<FileSink> sink_;
    std::unique_ptr<ProgramWriter> writer_;
    bool whole_ = false;
    bool failed_ = false;
};

} // namespace ruvize
