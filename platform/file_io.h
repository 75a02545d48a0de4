#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

namespace ruvize {

// Buffered text output to an open file. The first failed write makes every later put fail
// too, so a writer can check once per record and stop at the first error.
class FileSink {
public:
    explicit FileSink(std::FILE *file) : file_(file) {}
    FileSink(const FileSink &) = delete;
    FileSink &operator=(const FileSink &) = delete;
    ~FileSink();

    [[nodiscard]] bool put(std::string_view text);
    // Hands everything buffered to the file and flushes it; false if any write failed.
    [[nodiscard]] bool flush();
    bool failed() const { return failed_; }

private:
    std::FILE *file_;
    std::string buffer_;
    bool failed_ = false;
};

// Appends numbers in the layout of the classic formatted output, independent of the locale:
// "%.6f" (also what "%lf" gives) and "%d".
void appendFixed6(std::string &out, double value);
void appendInteger(std::string &out, long long value);

// Formatted input from an open file with the rules of the classic formatted-input functions:
// a blank (any white-space character) in a format matches any run of white space, none
// included; "%d", "%lf" skip white space and convert a number; "%c" takes the next character
// as it is; every other character must match exactly and is left unread when it does not.
class TextScanner {
public:
    explicit TextScanner(std::FILE *file);
    TextScanner(const TextScanner &) = delete;
    TextScanner &operator=(const TextScanner &) = delete;

    using Target = std::variant<int *, double *, char *>;
    // Returns how many conversions succeeded before the first mismatch or the end of input.
    [[nodiscard]] int scan(std::string_view format, std::initializer_list<Target> targets);

    void skipSpace();
    bool atEnd();
    // Whether the first line end ahead (within the first 64 KiB) is a carriage return with no
    // line feed after it: a text file from a system whose lines end in CR only. Reads nothing.
    bool firstLineEndIsBareReturn();
    // A read of at most maxLength characters up to and including the next line feed. A read
    // that stops at maxLength takes a line break that follows at once with it, so a line of
    // exactly maxLength characters is one line, not a line and an empty one. False at the end.
    [[nodiscard]] bool readLine(std::string &line, std::size_t maxLength);

private:
    int peek(std::size_t ahead = 0);
    void advance(std::size_t count = 1) { position_ += count; }
    bool convertInteger(int &value);
    bool convertReal(double &value);
    bool fill(std::size_t wanted);

    std::FILE *file_;
    std::string buffer_;
    std::size_t position_ = 0;
    bool endOfFile_ = false;
};

} // namespace ruvize
