#include "document/edit_history.h"

#include "platform/run_directory.h"
#include "platform/termination_cleanup.h"

#include <algorithm>
#include <cassert>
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

// A long group goes to the file in pieces of about this size, so its buffer stays small.
constexpr std::size_t kBatchBytes = std::size_t{1} << 20;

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
    if (!file) {
        ::close(descriptor);
        return nullptr;
    }
    // Records go to the file and come back in batches of their own; a stream buffer would
    // only copy them once more, and after a refused write it would keep the refused bytes
    // and fail every later seek.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

void encodeInt16(char *into, std::uint16_t bits)
{
    into[0] = static_cast<char>(bits & 0xff);
    into[1] = static_cast<char>(bits >> 8);
}

void appendLittleEndian(std::string &into, std::uint32_t bits, int bytes)
{
    for (int shift = 0; shift < 8 * bytes; shift += 8)
        into += static_cast<char>((bits >> shift) & 0xff);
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
        stack->clear();
    }
    groupRecords_ = 0;
}

EditHistory::StackFile &EditHistory::target()
{
    if (mode_ == HistoryMode::Recording)
        redo_.clear();
    return mode_ == HistoryMode::Undoing ? redo_ : undo_;
}

EditHistory::StackFile &EditHistory::groupStack()
{
    return mode_ == HistoryMode::Undoing ? redo_ : undo_;
}

void EditHistory::beginGroup()
{
    if (groupDepth_++ > 0)
        return;
    groupStart_ = groupStack().position;
    failuresBeforeGroup_ = failures_;
}

void EditHistory::write(HistoryRecordType type, std::string_view payload)
{
    beginRecord(type);
    appendToRecord(payload);
    endRecord();
}

void EditHistory::beginRecord(HistoryRecordType type)
{
    assert(!recordStack_);
    StackFile &stack = target();
    recordStack_ = &stack;
    recordStart_ = stack.position;
    recordFailed_ = !stack.file;
    char bytes[kTypeSize];
    encodeInt16(bytes, static_cast<std::uint16_t>(type));
    appendToRecord({bytes, sizeof bytes});
}

void EditHistory::appendToRecord(std::string_view bytes)
{
    assert(recordStack_);
    if (recordFailed_)
        return;
    StackFile &stack = *recordStack_;
    stack.pending += bytes;
    stack.position += static_cast<long>(bytes.size());
    if (stack.pending.size() >= kBatchBytes && !flush(stack))
        recordFailed_ = true;
}

void EditHistory::endRecord()
{
    assert(recordStack_);
    StackFile &stack = *recordStack_;
    recordStack_ = nullptr;
    if (recordFailed_) {
        // What reached the file of this record is no record: the stack ends below it.
        stack.position = std::min(stack.position, recordStart_);
        stack.pending.clear();
        ++failures_;
        return;
    }
    appendLittleEndian(stack.pending, static_cast<std::uint32_t>(recordStart_), kStartSize);
    stack.position += kStartSize;
    if (groupDepth_ > 0)
        ++groupRecords_;
    // A record whose first batches reached the file and whose last did not is dropped whole.
    if ((groupDepth_ == 0 || stack.pending.size() >= kBatchBytes) && !flush(stack))
        stack.position = std::min(stack.position, recordStart_);
}

void EditHistory::endGroup()
{
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    const std::int32_t records = groupRecords_;
    groupRecords_ = 0;
    if (records > 1)
        write(HistoryRecordType::GroupEnd, PayloadWriter().int32(records).data());
    flush(undo_);
    flush(redo_);
    if (failures_ != failuresBeforeGroup_) {
        // Some of the group's records, or its end, did not reach the file: Undo would take
        // back part of the action, or parts of the one before. The action is lost to Undo.
        StackFile &stack = groupStack();
        stack.position = std::min(stack.position, groupStart_);
        stack.pending.clear();
        stack.cache.clear();
    }
}

bool EditHistory::flush(StackFile &stack)
{
    if (stack.pending.empty())
        return true;
    stack.cache.clear(); // it may hold what is overwritten now
    const long start = stack.position - static_cast<long>(stack.pending.size());
    if (std::fseek(stack.file, start, SEEK_SET) != 0 ||
        std::fwrite(stack.pending.data(), 1, stack.pending.size(), stack.file) !=
            stack.pending.size() ||
        std::fflush(stack.file) != 0) {
        // The records that did not reach the file are lost to Undo, the ones below them kept.
        std::clearerr(stack.file);
        ++failures_;
        stack.position = start;
        stack.pending.clear();
        return false;
    }
    stack.pending.clear();
    return true;
}

bool EditHistory::read(StackFile &stack, long offset, std::size_t count, char *into)
{
    const long end = offset + static_cast<long>(count);
    if (count > kBatchBytes) {
        // A long record (a run of lines) is read once, straight where it goes.
        return readFromFile(stack, offset, count, into);
    }
    const auto cached = [&] {
        return offset >= stack.cacheStart &&
               end <= stack.cacheStart + static_cast<long>(stack.cache.size());
    };
    if (!cached()) {
        // The piece below the top that ends at the top: the next records read are there.
        stack.cacheStart = std::min(offset, std::max(0L, stack.position - long{kBatchBytes}));
        stack.cache.resize(
            static_cast<std::size_t>(std::max(end, stack.position) - stack.cacheStart));
        if (std::fseek(stack.file, stack.cacheStart, SEEK_SET) != 0 ||
            std::fread(stack.cache.data(), 1, stack.cache.size(), stack.file) !=
                stack.cache.size()) {
            stack.cache.clear();
            return false;
        }
    }
    std::copy_n(stack.cache.data() + (offset - stack.cacheStart), count, into);
    return true;
}

bool EditHistory::readFromFile(StackFile &stack, long offset, std::size_t count, char *into)
{
    return std::fseek(stack.file, offset, SEEK_SET) == 0 &&
           std::fread(into, 1, count, stack.file) == count;
}

bool EditHistory::empty(HistoryStack stack) const
{
    return stackFile(stack).position <= kStartSize;
}

std::optional<long> EditHistory::topStart(StackFile &stack)
{
    if (!stack.file)
        return std::nullopt;
    flush(stack);
    if (stack.position <= kStartSize)
        return std::nullopt;
    unsigned char bytes[kStartSize];
    if (!read(stack, stack.position - kStartSize, kStartSize, reinterpret_cast<char *>(bytes)))
        return std::nullopt;
    long start = decodeInt32(bytes);
    if (start < 0 || start + kTypeSize + kStartSize > stack.position)
        return std::nullopt;
    return start;
}

std::optional<HistoryRecord> EditHistory::top(HistoryStack which)
{
    HistoryRecord record{};
    if (!readTop(which, record))
        return std::nullopt;
    return record;
}

bool EditHistory::readTop(HistoryStack which, HistoryRecord &into)
{
    const std::optional<HistoryRecordSpan> span = topSpan(which);
    if (!span)
        return false;
    into.type = span->type;
    into.payload.resize(span->payloadSize);
    return read(stackFile(which), span->payloadStart, span->payloadSize, into.payload.data());
}

std::optional<HistoryRecordSpan> EditHistory::topSpan(HistoryStack which)
{
    StackFile &stack = stackFile(which);
    std::optional<long> start = topStart(stack);
    if (!start)
        return std::nullopt;
    unsigned char type[kTypeSize];
    if (!read(stack, *start, kTypeSize, reinterpret_cast<char *>(type)))
        return std::nullopt;
    return HistoryRecordSpan{
        static_cast<HistoryRecordType>(
            static_cast<std::int16_t>(static_cast<std::uint16_t>(type[0] | type[1] << 8))),
        *start + kTypeSize,
        static_cast<std::size_t>(stack.position - kStartSize - *start - kTypeSize)};
}

bool EditHistory::readPayload(HistoryStack which, const HistoryRecordSpan &span, std::size_t offset,
                              std::size_t count, char *into)
{
    assert(offset + count <= span.payloadSize);
    // Not through the cache, which holds the piece next to the top that small records are
    // read from.
    return readFromFile(stackFile(which), span.payloadStart + static_cast<long>(offset), count,
                        into);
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
    *data_ += static_cast<char>(value);
    return *this;
}

PayloadWriter &PayloadWriter::int16(std::int16_t value)
{
    appendLittleEndian(*data_, static_cast<std::uint16_t>(value), 2);
    return *this;
}

PayloadWriter &PayloadWriter::int32(std::int32_t value)
{
    appendLittleEndian(*data_, static_cast<std::uint32_t>(value), 4);
    return *this;
}

PayloadWriter &PayloadWriter::bytes(const std::string &data)
{
    *data_ += data;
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
