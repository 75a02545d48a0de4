#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace ruvize {

enum class HistoryRecordType : std::int16_t {
    EntityRemoved = 0,
    EntityAdded = 1,
    EntityChanged = 2,
    EditorKey = 3,
    LineInserted = 4,
    LineRemoved = 5,
};

// 0 recording (normal editing), 1 undoing, 2 redoing.
enum class HistoryMode : std::int16_t { Recording = 0, Undoing = 1, Redoing = 2 };

enum class HistoryStack { Undo, Redo };

struct HistoryRecord {
    HistoryRecordType type;
    std::string payload;
};

// The undo and redo stacks, each a binary file (undo.tmp, redo.tmp) whose current position
// is the top. A record is its type (int16), its payload and the position at which it began
// (int32), little-endian; popping moves the top back to that start, and later records
// overwrite popped ones.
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
    void write(HistoryRecordType type, const std::string &payload);

    bool empty(HistoryStack stack) const;
    // The record on top of a stack, without popping it.
    std::optional<HistoryRecord> top(HistoryStack stack);
    void pop(HistoryStack stack);

    const std::filesystem::path &directory() const { return directory_; }

private:
    struct StackFile {
        std::FILE *file = nullptr;
        long position = 0;
    };
    StackFile &stackFile(HistoryStack stack) { return stack == HistoryStack::Undo ? undo_ : redo_; }
    const StackFile &stackFile(HistoryStack stack) const
    {
        return stack == HistoryStack::Undo ? undo_ : redo_;
    }
    std::optional<long> topStart(StackFile &stack);

    std::filesystem::path directory_;
    bool ownsDirectory_ = false;
    StackFile undo_;
    StackFile redo_;
    HistoryMode mode_ = HistoryMode::Recording;
};

// Little-endian encoding of record payloads.
class PayloadWriter {
public:
    PayloadWriter &int8(std::uint8_t value);
    PayloadWriter &int16(std::int16_t value);
    PayloadWriter &int32(std::int32_t value);
    PayloadWriter &bytes(const std::string &data);
    const std::string &data() const { return data_; }

private:
    std::string data_;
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
