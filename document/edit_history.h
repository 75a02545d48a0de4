#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ruvize {

enum class HistoryRecordType : std::int16_t {
    EntityRemoved = 0,
    EntityAdded = 1,
    EntityChanged = 2,
    EditorKey = 3,
    LineInserted = 4,
    LineRemoved = 5,
    // Closes a group of records that Undo and Redo take back as one step; the payload is the
    // number of records in the group (32-bit).
    GroupEnd = 6,
    // A run of lines removed at once: first index (32-bit), count (32-bit), then each line's
    // length (16-bit) and text, from the first line down.
    LinesRemoved = 7,
    // A run of lines inserted at once: first index, count (32-bit each).
    LinesInserted = 8,
};

// 0 recording (normal editing), 1 undoing, 2 redoing.
enum class HistoryMode : std::int16_t { Recording = 0, Undoing = 1, Redoing = 2 };

enum class HistoryStack { Undo, Redo };

struct HistoryRecord {
    HistoryRecordType type;
    std::string payload;
};

// Where the record on top of a stack keeps its payload in the stack's file, so that a long one
// (a run of lines, tens of megabytes) can be read a piece at a time rather than whole.
struct HistoryRecordSpan {
    HistoryRecordType type;
    long payloadStart = 0;
    std::size_t payloadSize = 0;
};

// The undo and redo stacks, each a binary file (undo.tmp, redo.tmp) whose current position
// is the top. A record is its type (int16), its payload and the position at which it began
// (int32), little-endian; popping moves the top back to that start, and later records
// overwrite popped ones.
//
// Records are written in batches: a group (one operator action) is handed to the file when it
// closes, a record outside any group at once, and anything that reads a stack first hands it
// what it holds.
//
// The files live in a directory private to this run, so two copies of the program started
// in the same directory never share a history. The directory is removed with the history.
class EditHistory {
public:
    // An empty directory asks for a fresh private directory in the system's temporary
    // directory. Throws std::runtime_error when the directory cannot be made.
    explicit EditHistory(std::filesystem::path directory = {});
    ~EditHistory();
    EditHistory(const EditHistory &) = delete;
    EditHistory &operator=(const EditHistory &) = delete;

    // Opens both files empty the first time; later calls empty both stacks.
    void reset();

    HistoryMode mode() const { return mode_; }
    void setMode(HistoryMode mode) { mode_ = mode; }

    // Writes a record to the stack the mode selects: recording empties the redo stack and
    // writes to the undo stack, undoing writes to the redo stack, redoing to the undo stack.
    void write(HistoryRecordType type, std::string_view payload);
    // The same for a record built piece by piece (a long run of lines): its payload goes to the
    // file in batches as it grows, so its text is never held twice. A failed batch drops the
    // whole record, as it drops a record written at once.
    void beginRecord(HistoryRecordType type);
    void appendToRecord(std::string_view bytes);
    void endRecord();

    // Groups nest: the records written until the outermost group closes form one group,
    // closed by a GroupEnd record when there is more than one of them. A group a write failed
    // in is dropped whole: its count would no longer match the records on the stack.
    void beginGroup();
    void endGroup();
    bool inGroup() const { return groupDepth_ > 0; }

    bool empty(HistoryStack stack) const;
    // The record on top of a stack, without popping it.
    std::optional<HistoryRecord> top(HistoryStack stack);
    // The same into a record whose payload buffer is reused; false when there is none.
    bool readTop(HistoryStack stack, HistoryRecord &into);
    // The type of the record on top of a stack and where its payload lies; none when there is
    // no record or its frame cannot be read.
    std::optional<HistoryRecordSpan> topSpan(HistoryStack stack);
    // Reads count bytes of the payload of the stack's top record from offset on, straight from
    // the file; false when they cannot be read.
    bool readPayload(HistoryStack stack, const HistoryRecordSpan &span, std::size_t offset,
                     std::size_t count, char *into);
    void pop(HistoryStack stack);

    const std::filesystem::path &directory() const { return directory_; }

private:
    struct StackFile {
        std::FILE *file = nullptr;
        long position = 0;   // the top, the records not yet handed to the file included
        std::string pending; // the records from position - pending.size() on
        // A piece of the file as read last, from cacheStart on: Undo of a large action reads
        // the records below one another.
        std::string cache;
        long cacheStart = 0;
        void clear()
        {
            position = 0;
            pending.clear();
            cache.clear();
        }
    };
    StackFile &stackFile(HistoryStack stack) { return stack == HistoryStack::Undo ? undo_ : redo_; }
    const StackFile &stackFile(HistoryStack stack) const
    {
        return stack == HistoryStack::Undo ? undo_ : redo_;
    }
    StackFile &target();
    // The stack a group's records go to, without clearing Redo as a first record does.
    StackFile &groupStack();
    std::optional<long> topStart(StackFile &stack);
    // False when the file refused the records (they are dropped, the ones below them kept).
    bool flush(StackFile &stack);
    // Reads bytes below the top of a flushed stack.
    static bool read(StackFile &stack, long offset, std::size_t count, char *into);
    static bool readFromFile(StackFile &stack, long offset, std::size_t count, char *into);

    std::filesystem::path directory_;
    bool ownsDirectory_ = false;
    StackFile undo_;
    StackFile redo_;
    HistoryMode mode_ = HistoryMode::Recording;
    int groupDepth_ = 0;
    std::int32_t groupRecords_ = 0;
    // Where the outermost group began on its stack, and the failed writes before it.
    long groupStart_ = 0;
    long failuresBeforeGroup_ = 0;
    // Every record dropped and every batch the file refused.
    long failures_ = 0;
    // The record being built by beginRecord: its stack, where it begins, and whether a batch of
    // it failed.
    StackFile *recordStack_ = nullptr;
    long recordStart_ = 0;
    bool recordFailed_ = false;
};

// Little-endian encoding of record payloads.
class PayloadWriter {
public:
    PayloadWriter() = default;
    // Builds the payload in a buffer that outlives it (emptied first), so that a stream of
    // records reuses one allocation.
    explicit PayloadWriter(std::string &buffer) : data_(&buffer) { data_->clear(); }
    PayloadWriter(const PayloadWriter &) = delete;
    PayloadWriter &operator=(const PayloadWriter &) = delete;
    PayloadWriter &int8(std::uint8_t value);
    PayloadWriter &int16(std::int16_t value);
    PayloadWriter &int32(std::int32_t value);
    PayloadWriter &bytes(const std::string &data);
    const std::string &data() const { return *data_; }

private:
    std::string own_;
    std::string *data_ = &own_;
};

class PayloadReader {
public:
    explicit PayloadReader(const std::string &data) : data_(data) {}
    // Each read gives nothing once the payload is exhausted.
    std::optional<std::uint8_t> int8();
    std::optional<std::int16_t> int16();
    std::optional<std::int32_t> int32();
    std::optional<std::string> bytes(std::size_t count);

private:
    const std::string &data_;
    std::size_t position_ = 0;
};

} // namespace ruvize
