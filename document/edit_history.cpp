#include "document/edit_history.h"

#include "platform/run_directory.h"
#include "platform/termination_cleanup.h"

#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

namespace ruvize {
namespace {

constexpr long kTypeSize = 2;
constexpr long kStartSize = 4;

constexpr const char *kDirectoryPrefix = "ruvize-history";

std::int32_t decodeInt32(const unsigned char *bytes)
{
    std::uint32_t value =
        static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
        static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// Readable by the user only, and never through a link put at its name.
std::FILE *openStackFile(const std::filesystem::path &path)
{
    const int descriptor =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return nullptr;
    std::FILE *file = ::fdopen(descriptor, "wb+");
    if (!file)
        ::close(descriptor);
    return file;
}

} // namespace

EditHistory::EditHistory(std::filesystem::path directory)
{
    if (directory.empty()) {
        // A run that was killed could not remove its directory; the next run does.
        removeStaleRunDirectories(kDirectoryPrefix);
        try {
            directory_ = makeRunDirectory(kDirectoryPrefix);
        } catch (const std::runtime_error &) {
            throw std::runtime_error("The edit history directory could not be created.");
        }
        ownsDirectory_ = true;
        // A command-line verb ended by Ctrl+C removes it too (its two files first).
        removeOnTermination(directory_);
        for (const char *name : {"undo.tmp", "redo.tmp"})
            removeOnTermination(directory_ / name);
    } else {
        directory_ = std::move(directory);
    }
}

EditHistory::~EditHistory()
{
    for (StackFile *stack : {&undo_, &redo_}) {
        if (stack->file)
            std::fclose(stack->file);
    }
    if (ownsDirectory_) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
        for (const char *name : {"undo.tmp", "redo.tmp"})
            forgetOnTermination(directory_ / name);
        forgetOnTermination(directory_);
    }
}

void EditHistory::reset()
{
    for (auto [stack, name] : {std::pair{&undo_, "undo.tmp"}, std::pair{&redo_, "redo.tmp"}}) {
        if (!stack->file) {
            stack->file = openStackFile(directory_ / name);
            if (!stack->file)
                throw std::runtime_error("The edit history files could not be created.");
        }
        stack->position = 0;
    }
}

void EditHistory::write(HistoryRecordType type, const std::string &payload)
{
    StackFile *target = &undo_;
    if (mode_ == HistoryMode::Recording)
        redo_.position = 0;
    else if (mode_ == HistoryMode::Undoing)
        target = &redo_;
    if (!target->file)
        return;

    PayloadWriter record;
    record.int16(static_cast<std::int16_t>(type));
    record.bytes(payload);
    record.int32(static_cast<std::int32_t>(target->position));
    const std::string &bytes = record.data();
    if (std::fseek(target->file, target->position, SEEK_SET) == 0 &&
        std::fwrite(bytes.data(), 1, bytes.size(), target->file) == bytes.size()) {
        target->position += static_cast<long>(bytes.size());
        // Handed to the file at once, so the file always shows the stack as it is.
        std::fflush(target->file);
    }
}

bool EditHistory::empty(HistoryStack stack) const
{
    return stackFile(stack).position <= kStartSize;
}

std::optional<long> EditHistory::topStart(StackFile &stack)
{
    if (stack.position <= kStartSize || !stack.file)
        return std::nullopt;
    unsigned char bytes[kStartSize];
    if (std::fseek(stack.file, stack.position - kStartSize, SEEK_SET) != 0 ||
        std::fread(bytes, 1, kStartSize, stack.file) != kStartSize)
        return std::nullopt;
    long start = decodeInt32(bytes);
    if (start < 0 || start + kTypeSize + kStartSize > stack.position)
        return std::nullopt;
    return start;
}

std::optional<HistoryRecord> EditHistory::top(HistoryStack which)
{
    StackFile &stack = stackFile(which);
    std::optional<long> start = topStart(stack);
    if (!start)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(stack.position - kStartSize - *start), '\0');
    if (std::fseek(stack.file, *start, SEEK_SET) != 0 ||
        std::fread(bytes.data(), 1, bytes.size(), stack.file) != bytes.size())
        return std::nullopt;
    PayloadReader reader(bytes);
    auto type = reader.int16();
    return HistoryRecord{static_cast<HistoryRecordType>(*type), bytes.substr(kTypeSize)};
}

void EditHistory::pop(HistoryStack which)
{
    StackFile &stack = stackFile(which);
    std::optional<long> start = topStart(stack);
    // A stack whose top cannot be read is unusable as a whole: empty it.
    stack.position = start ? *start : 0;
}

PayloadWriter &PayloadWriter::int8(std::uint8_t value)
{
    data_ += static_cast<char>(value);
    return *this;
}

PayloadWriter &PayloadWriter::int16(std::int16_t value)
{
    auto bits = static_cast<std::uint16_t>(value);
    data_ += static_cast<char>(bits & 0xff);
    data_ += static_cast<char>(bits >> 8);
    return *this;
}

PayloadWriter &PayloadWriter::int32(std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        data_ += static_cast<char>((bits >> shift) & 0xff);
    return *this;
}

PayloadWriter &PayloadWriter::bytes(const std::string &data)
{
    data_ += data;
    return *this;
}

std::optional<std::uint8_t> PayloadReader::int8()
{
    if (position_ + 1 > data_.size())
        return std::nullopt;
    return static_cast<std::uint8_t>(data_[position_++]);
}

std::optional<std::int16_t> PayloadReader::int16()
{
    if (position_ + 2 > data_.size())
        return std::nullopt;
    auto low = static_cast<unsigned char>(data_[position_]);
    auto high = static_cast<unsigned char>(data_[position_ + 1]);
    position_ += 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::optional<std::int32_t> PayloadReader::int32()
{
    if (position_ + 4 > data_.size())
        return std::nullopt;
    std::int32_t value =
        decodeInt32(reinterpret_cast<const unsigned char *>(data_.data() + position_));
    position_ += 4;
    return value;
}

std::optional<std::string> PayloadReader::bytes(std::size_t count)
{
    if (position_ + count > data_.size())
        return std::nullopt;
    std::string result = data_.substr(position_, count);
    position_ += count;
    return result;
}

} // namespace ruvize
