/*
 * Buffered text output and scanf-like text input over C file streams, with number formatting that
 * ignores the locale. Written text gathers in a string until it is large enough for one fwrite,
 * and the first failure sticks, so a writer may check once, after its last flush. Reading goes
 * through peek, which refills the buffer on demand; the number conversions look ahead before they
 * advance. Their positions are offsets from the read position, so they stay right when a refill
 * moves the buffer.
 */
#include "platform/file_io.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ruvize {
namespace {

constexpr std::size_t kSinkBufferSize = 1 << 16;
constexpr std::size_t kScanChunk = 1 << 16;

// Plain code comparisons keep this independent of the locale, and EOF, being negative, counts as
// no space.
bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(int c)
{
    return c >= '0' && c <= '9';
}

int lower(int c)
{
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}

} // namespace

// The file must still be open here, because flush() writes to it.
FileSink::~FileSink()
{
    // A writer that cares has flushed and checked already; here the rest only goes out.
    static_cast<void>(flush());
}

// True means only that no write has failed so far: up to 65535 bytes may still wait in memory for
// flush().
bool FileSink::put(std::string_view text)
{
    if (failed_)
        return false;
    buffer_.append(text);
    if (buffer_.size() >= kSinkBufferSize) {
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
            failed_ = true;
        // Cleared after a failed write too; failed_ then turns further text away.
        buffer_.clear();
    }
    return !failed_;
}

bool FileSink::flush()
{
    if (!failed_ && !buffer_.empty() &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
        failed_ = true;
    buffer_.clear();
    // ferror also catches an error an earlier write left on the stream, even when this fflush
    // succeeds.
    if (!failed_ && (std::fflush(file_) != 0 || std::ferror(file_)))
        failed_ = true;
    return !failed_;
}

void appendFixed6(std::string &out, double value)
{
    if (std::isnan(value)) {
        out += std::signbit(value) ? "-nan" : "nan";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-inf" : "inf";
        return;
    }
    char text[400]; // the largest double in fixed notation needs 309 digits plus 7
    // to_chars adds no terminating NUL, so result.ptr marks the end; 2.5 gives 2.500000.
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    out.append(text, result.ptr);
}

void appendInteger(std::string &out, long long value)
{
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

TextScanner::TextScanner(std::FILE *file) : file_(file) {}

// Makes at least the wanted number of unread bytes available, false when the file ends first.
// Consumed bytes are dropped before each read, so pointers into buffer_ do not survive a call.
bool TextScanner::fill(std::size_t wanted)
{
    while (buffer_.size() - position_ < wanted && !endOfFile_) {
        buffer_.erase(0, position_);
        position_ = 0;
        std::size_t old = buffer_.size();
        buffer_.resize(old + kScanChunk);
        std::size_t got = std::fread(buffer_.data() + old, 1, kScanChunk, file_);
        buffer_.resize(old + got);
        // A short read is not taken as the end; only a read of no bytes is.
        if (got == 0)
            endOfFile_ = true;
    }
    return buffer_.size() - position_ >= wanted;
}

int TextScanner::peek(std::size_t ahead)
{
    if (position_ + ahead >= buffer_.size() && !fill(ahead + 1))
        return EOF;
    // Without the cast a byte such as 0xFF could come out negative and pass for EOF.
    return static_cast<unsigned char>(buffer_[position_ + ahead]);
}

bool TextScanner::atEnd()
{
    return peek() == EOF;
}

// Only peeks, so reading still starts at the same place afterwards. A return that is the very last
// byte counts as bare; no line end within the first 65536 bytes gives false.
bool TextScanner::firstLineEndIsBareReturn()
{
    for (std::size_t ahead = 0; ahead < kScanChunk; ++ahead) {
        const int c = peek(ahead);
        if (c == EOF || c == '\n')
            return false;
        if (c == '\r')
            return peek(ahead + 1) != '\n';
    }
    return false;
}

void TextScanner::skipSpace()
{
    while (isSpace(peek()))
        advance();
}

// For "-12" length is 1 and digits 3, so the loop builds 1, then 12, and the sign is applied last.
// Without a digit only the leading space is consumed and the sign stays unread.
bool TextScanner::convertInteger(int &value)
{
    skipSpace();
    std::size_t length = 0;
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++length;
    }
    std::size_t digits = length;
    while (isDigit(peek(digits)))
        ++digits;
    if (digits == length)
        return false;
    long long magnitude = 0;
    for (std::size_t i = length; i < digits; ++i) {
        // Once magnitude reaches 2^40 further digits are skipped: it cannot overflow, yet is far
        // outside int, so the range check refuses it.
        if (magnitude < (1LL << 40))
            magnitude = magnitude * 10 + (peek(i) - '0');
    }
    advance(digits);
    long long signedValue = negative ? -magnitude : magnitude;
    // The digits are already consumed here, but value keeps its old content.
    if (signedValue < std::numeric_limits<int>::min() ||
        signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

// Collects the number in token and lets from_chars convert it. A leading plus is left out of token
// because from_chars does not accept one.
bool TextScanner::convertReal(double &value)
{
    skipSpace();
    std::string token;
    std::size_t at = 0;
    if (peek() == '+' || peek() == '-') {
        if (peek() == '-')
            token += '-';
        ++at;
    }
    auto matchWord = [&](const char *word) {
        std::size_t n = std::strlen(word);
        for (std::size_t i = 0; i < n; ++i)
            if (lower(peek(at + i)) != word[i])
                return false;
        return true;
    };
    // The longer word must be tried first when counting: "infinity" takes 8 characters, while
    // "info" takes 3 and leaves the "o".
    if (matchWord("infinity") || matchWord("inf")) {
        at += matchWord("infinity") ? 8 : 3;
        advance(at);
        value = token.empty() ? std::numeric_limits<double>::infinity()
                              : -std::numeric_limits<double>::infinity();
        return true;
    }
    if (matchWord("nan")) {
        advance(at + 3);
        value = token.empty() ? std::numeric_limits<double>::quiet_NaN()
                              : -std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    bool anyDigit = false;
    while (isDigit(peek(at))) {
        token += static_cast<char>(peek(at++));
        anyDigit = true;
    }
    if (peek(at) == '.') {
        token += '.';
        ++at;
        while (isDigit(peek(at))) {
            token += static_cast<char>(peek(at++));
            anyDigit = true;
        }
    }
    if (!anyDigit)
        return false;
    // The exponent is taken only when a digit follows it: "2.5e+x" gives 2.5 and leaves "e+x"
    // unread.
    if (lower(peek(at)) == 'e') {
        std::size_t exponent = at + 1;
        if (peek(exponent) == '+' || peek(exponent) == '-')
            ++exponent;
        if (isDigit(peek(exponent))) {
            token += 'e';
            for (std::size_t i = at + 1; i < exponent; ++i)
                token += static_cast<char>(peek(i));
            at = exponent;
            while (isDigit(peek(at)))
                token += static_cast<char>(peek(at++));
        }
    }
    advance(at);
    double parsed = 0.0;
    auto result = std::from_chars(token.data(), token.data() + token.size(), parsed);
    if (result.ec == std::errc::result_out_of_range) {
        // As the classic conversion: overflow gives infinity, underflow zero.
        bool negative = token.front() == '-';
        bool tiny = token.find("e-") != std::string::npos;
        parsed = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            parsed = -parsed;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

// Returns the number of targets filled, 0 also at the end of the input. With the format "X%lf
// Y%d", the text "X1.5 Y2" gives 2 and "X1.5 Z" gives 1. Each target must hold the pointer type
// its conversion asks for, or std::get throws.
int TextScanner::scan(std::string_view format, std::initializer_list<Target> targets)
{
    const Target *target = targets.begin();
    int converted = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char f = format[i];
        if (isSpace(f)) {
            skipSpace();
        } else if (f == '%' && i + 1 < format.size()) {
            if (target == targets.end())
                return converted;
            char conversion = format[++i];
            if (conversion == 'l' && i + 1 < format.size() && format[i + 1] == 'f') {
                ++i;
                double *out = std::get<double *>(*target);
                if (!convertReal(*out))
                    return converted;
            } else if (conversion == 'd') {
                int *out = std::get<int *>(*target);
                if (!convertInteger(*out))
                    return converted;
            } else if (conversion == 'c') {
                // Takes the next byte as it is; unlike the number conversions it skips no space
                // first.
                int c = peek();
                if (c == EOF)
                    return converted;
                *std::get<char *>(*target) = static_cast<char>(c);
                advance();
            } else {
                return converted;
            }
            ++target;
            ++converted;
        } else {
            if (peek() != static_cast<unsigned char>(f))
                return converted;
            advance();
        }
    }
    return converted;
}

// The line keeps its line end, which may exceed maxLength: with a limit of 4, "ABCD\r\n" comes
// back whole, while "ABCDEF\n" comes as "ABCD" and then "EF\n". A last line without a line end
// still returns true.
bool TextScanner::readLine(std::string &line, std::size_t maxLength)
{
    line.clear();
    if (peek() == EOF)
        return false;
    // A buffered piece at a time: large programs are read line by line.
    while (line.size() < maxLength) {
        // This peek also refills an exhausted buffer, so it must come before start is taken.
        if (peek() == EOF)
            return true;
        const char *start = buffer_.data() + position_;
        const std::size_t take = std::min(buffer_.size() - position_, maxLength - line.size());
        if (const void *feed = std::memchr(start, '\n', take)) {
            const std::size_t length =
                static_cast<std::size_t>(static_cast<const char *>(feed) - start) + 1;
            line.append(start, length);
            advance(length);
            return true;
        }
        line.append(start, take);
        advance(take);
    }
    if (peek() == '\n') {
        line += '\n';
        advance();
    } else if (peek() == '\r' && peek(1) == '\n') {
        line += "\r\n";
        advance(2);
    }
    return true;
}

} // namespace ruvize
