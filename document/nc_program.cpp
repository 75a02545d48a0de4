#include "document/nc_program.h"

#include "document/program_file.h"
#include "platform/message_box.h"
#include "platform/replacement_file.h"
#include "platform/worker_pool.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <thread>

namespace ruvize {
namespace {

constexpr int kSnapPixels = 3;

// The sequence number a line starts with ("N" and an integer, as "N%ld" reads it), if any.
std::optional<long long> sequenceNumber(const std::string &text)
{
    if (text.empty() || text[0] != 'N')
        return std::nullopt;
    std::size_t at = 1;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    if (at >= text.size() || text[at] < '0' || text[at] > '9')
        return std::nullopt;
    long long value = 0;
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 10;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value < kLimit ? value * 10 + (text[at] - '0') : kLimit; // saturate
    return negative ? -value : value;
}

// The payload of a run of lines read back from the history file a piece at a time: a run of
// a million lines is tens of megabytes, which read whole would be as much memory again, newly
// paged in.
class RecordedRun {
public:
    RecordedRun(EditHistory &history, HistoryStack stack, const HistoryRecordSpan &span)
        : history_(history), stack_(stack), span_(span), piece_(kPieceBytes, '\0')
    {
    }

    // The next count bytes; none past the end of the payload or when the file fails.
    std::optional<std::string_view> take(std::size_t count)
    {
        assert(count <= kPieceBytes);
        if (end_ - at_ < count && !refill())
            return std::nullopt;
        if (end_ - at_ < count)
            return std::nullopt;
        const std::string_view bytes(piece_.data() + at_, count);
        at_ += count;
        return bytes;
    }

    // Views of the next lines, at most limit of them, that the piece holds whole, read on from
    // the file first; valid until the next call. False for a damaged run: a length no line has,
    // or the payload ending before the lines do.
    bool nextLines(std::size_t limit, std::vector<std::string_view> &texts)
    {
        texts.clear();
        if (!refill())
            return false;
        while (texts.size() < limit && end_ - at_ >= 2) {
            const std::size_t size =
                static_cast<unsigned char>(piece_[at_]) |
                static_cast<std::size_t>(static_cast<unsigned char>(piece_[at_ + 1])) << 8;
            if (size > kMaxLineLength)
                return false;
            if (end_ - at_ < 2 + size)
                break;
            texts.emplace_back(piece_.data() + at_ + 2, size);
            at_ += 2 + size;
        }
        // A piece holds at least one whole line while the payload goes on.
        return !texts.empty() || limit == 0;
    }

private:
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 20;

    // Keeps what is left of the piece and reads as much more as fits.
    bool refill()
    {
        std::copy(piece_.begin() + static_cast<std::ptrdiff_t>(at_),
                  piece_.begin() + static_cast<std::ptrdiff_t>(end_), piece_.begin());
        end_ -= at_;
        at_ = 0;
        const std::size_t count = std::min(piece_.size() - end_, span_.payloadSize - read_);
        if (count == 0)
            return true;
        if (!history_.readPayload(stack_, span_, read_, count, piece_.data() + end_))
            return false;
        read_ += count;
        end_ += count;
        return true;
    }

    EditHistory &history_;
    HistoryStack stack_;
    HistoryRecordSpan span_;
    std::string piece_;
    std::size_t at_ = 0;   // the next byte to take
    std::size_t end_ = 0;  // the end of what the piece holds
    std::size_t read_ = 0; // how much of the payload has been read
};

// The threads besides the caller's that make the lines of a long run put back: a million lines
// are a million allocations, each taking the heap's lock once the program has more than one
// thread (the window always has), which one thread makes in tens of milliseconds.
unsigned lineBuilders()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u) - 1;
}

} // namespace

const char *materialName(int material)
{
    static constexpr const char *names[kMaterialCount] = {"Mild steel", "Brass", "Plastic",
                                                          "Aluminium"};
    return material >= 0 && material < kMaterialCount ? names[material] : "";
}

NcProgram::NcProgram(MessageBoxes &messages, std::filesystem::path historyDirectory)
    : messages_(messages), history_(std::move(historyDirectory))
{
    lines_.reserve(lineCapacity_);
    entities_.reserve(entityCapacity_);
    reset();
}

NcProgram::~NcProgram() = default;

// --- Files ----------------------------------------------------------------------------------

void NcProgram::addObserver(DocumentObserver &observer)
{
    assert(std::find(observers_.begin(), observers_.end(), &observer) == observers_.end());
    observers_.push_back(&observer);
}

void NcProgram::removeObserver(DocumentObserver &observer)
{
    std::erase(observers_, &observer);
}

void NcProgram::reset()
{
    path_.clear();
    proposedPath_.clear();
    diskStamp_.reset();
    title_ = "Untitled";
    releaseAllLines();
    entities_.clear();
    firstFreeSlot_ = 0;
    header_ = ProgramHeader{};
    gridSpacing_ = 2.0;
    gridVisible_ = true;
    notifyReplaced(false);
    history_.reset();
    changed_ = false;
}

void NcProgram::notifyReplaced(bool unitsNamed)
{
    notify([&](DocumentObserver &o) { o.titleChanged(title_); });
    const std::optional<Units> named = unitsNamed ? std::optional<Units>(units_) : std::nullopt;
    notify([&](DocumentObserver &o) { o.programReplaced(named); });
}

bool NcProgram::openProgramFile(const std::string &path, const std::string &name)
{
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file) {
        messages_.inform("The RU Vize program '" + path + "' could not be opened.",
                         MessageIcon::Error);
        return false;
    }
    // Only a file that could be opened replaces the program.
    reset();
    const std::optional<FileStamp> stamp = fileStamp(::fileno(file));
    const ProgramRead read = readProgram(*this, file);
    std::fclose(file);
    if (!read.loaded) {
        // What a refused file left behind is not the operator's work: it is dropped without
        // an offer to save it (which could overwrite the good file with the fragment).
        reset();
        return false;
    }
    path_ = path;
    diskStamp_ = stamp;
    title_ = name;
    notifyReplaced(read.unitsNamed);
    return true;
}

bool NcProgram::openRecovered(std::FILE *file, const std::string &proposedPath,
                              const std::string &title)
{
    reset();
    const ProgramRead read = readProgram(*this, file);
    if (!read.loaded) {
        reset();
        return false;
    }
    proposedPath_ = proposedPath;
    title_ = title;
    noteEdit();
    notifyReplaced(read.unitsNamed);
    return true;
}

void NcProgram::setFile(const std::string &path, const std::string &title)
{
    path_ = path;
    proposedPath_.clear();
    // The operator chose this file and confirmed overwriting it, as it is now.
    diskStamp_.reset();
    title_ = title;
}

std::string folderReadOnlyMessage(const std::string &path)
{
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        folder = ".";
    return "The RU Vize program '" + path + "' was not saved: the folder '" + folder.string() +
           "' is read-only (a save writes the new file beside the old one). Save the program "
           "in another folder with File > Save As.";
}

bool NcProgram::fileChangedOnDisk() const
{
    const std::optional<FileStamp> now = fileStamp(path_);
    // A file that is gone loses nothing by being written again.
    return diskStamp_ && now && !(*now == *diskStamp_);
}

SaveResult NcProgram::saveProgram()
{
    assert(!path_.empty());
    const std::string notSaved =
        "The RU Vize program '" + path_ + "' could not be correctly saved.";
    // A link the operator keeps to a program of their own stays; any other link is replaced.
    ReplacementFile target(path_, {.link = LinkAtTarget::FollowOwn});
    if (target.problem() == ReplacementProblem::FolderNotWritable)
        return {{{folderReadOnlyMessage(path_), MessageIcon::Error}}};
    if (!target.file())
        return {{{"An error occured while saving the RU Vize program file.", MessageIcon::Error}}};
    if (!writeProgram(*this, target.file()))
        return {{{notSaved, MessageIcon::Error}}}; // the previous file is left as it was
    if (!target.commit()) {
        // Written completely but not put in place: the disk refused the last step.
        return {{{"Disk Full/Disk IO Error - Program not saved correctly"},
                 {notSaved, MessageIcon::Error}}};
    }
    diskStamp_ = fileStamp(path_);
    notify([&](DocumentObserver &o) { o.titleChanged(title_); });
    changed_ = false;
    return {};
}

void NcProgram::announceUnitsOrStockChanged()
{
    notify([&](DocumentObserver &o) { o.unitsOrStockChanged(units_); });
}

void NcProgram::announceGridChanged()
{
    notify([](DocumentObserver &o) { o.gridChanged(); });
}

// --- Lines ------------------------------------------------------------------------------------

void NcProgram::growLineTableIfFull()
{
    if (lineCount() >= lineCapacity_) {
        lineCapacity_ += kLineGrowthStep;
        // The storage grows geometrically so that loading a long program stays linear.
        if (lines_.capacity() < static_cast<std::size_t>(lineCapacity_))
            lines_.reserve(
                std::max(static_cast<std::size_t>(lineCapacity_), 2 * lines_.capacity()));
    }
}

bool NcProgram::insertLineAt(int index, std::string_view text, LineNumbering numbering,
                             LineHistory history)
{
    index = std::clamp(index, 0, lineCount());
    std::string stored;
    if (numbering == LineNumbering::Numbered) {
        long long next = 10;
        for (int above = index - 1; above >= 0; --above) {
            if (std::optional<long long> n = sequenceNumber(lines_[above])) {
                if (*n > 0)
                    next = *n + 10;
                break;
            }
        }
        stored = "N" + std::to_string(next);
    }
    stored += text;
    // A line that would not fit its buffer once laid out is refused, not cut.
    if (!formatLine(stored))
        return false;
    storeLine(index, std::move(stored), history);
    return true;
}

void NcProgram::storeLine(int index, std::string text, LineHistory history)
{
    growLineTableIfFull();
    if (history == LineHistory::Record)
        history_.write(HistoryRecordType::LineInserted, PayloadWriter().int32(index).data());
    lines_.insert(lines_.begin() + index, std::move(text));
    noteEdit();
    notify([&](DocumentObserver &o) { o.lineInserted(index); });
}

void NcProgram::replaceLine(int index, std::string text)
{
    assert(text.size() <= kMaxLineLength);
    lines_.at(index) = std::move(text);
    noteEdit();
    notify([&](DocumentObserver &o) { o.lineChanged(index); });
}

void NcProgram::beginAction()
{
    const bool outermost = !history_.inGroup();
    history_.beginGroup();
    if (outermost)
        notify([](DocumentObserver &o) { o.actionStarted(); });
}

void NcProgram::endAction()
{
    history_.endGroup();
    if (!history_.inGroup())
        notify([](DocumentObserver &o) { o.actionEnded(); });
}

void NcProgram::writeLineRemovedRecord(int index, const std::string &text)
{
    // The text is stored with its terminating zero.
    history_.write(HistoryRecordType::LineRemoved,
                   PayloadWriter(recordBuffer_)
                       .int32(index)
                       .int16(static_cast<std::int16_t>(text.size() + 1))
                       .bytes(text)
                       .int8(0)
                       .data());
}

void NcProgram::recordLineReplaced(int index, const std::string &oldText)
{
    writeLineRemovedRecord(index, oldText);
    history_.write(HistoryRecordType::LineInserted, PayloadWriter().int32(index).data());
}

bool NcProgram::deleteLineAt(int index, LineHistory history)
{
    if (index < 0 || index >= lineCount())
        return false;
    if (history == LineHistory::Record)
        writeLineRemovedRecord(index, lines_[index]);
    lines_.erase(lines_.begin() + index);
    noteEdit();
    notify([&](DocumentObserver &o) { o.linesRemoved(index, 1); });
    return true;
}

void NcProgram::deleteLinesAt(int first, int count)
{
    first = std::clamp(first, 0, lineCount());
    count = std::clamp(count, 0, lineCount() - first);
    if (count == 0)
        return;
    writeLinesRemovedRecord(first, count);
    removedLines_.release(takeLines(first, count));
    noteEdit();
    notify([&](DocumentObserver &o) { o.linesRemoved(first, count); });
}

void NcProgram::writeLinesRemovedRecord(int first, int count)
{
    history_.beginRecord(HistoryRecordType::LinesRemoved);
    // The lines go into the record a piece at a time, laid out here in one pass: handing the
    // history each line's length and text on their own cost more than copying them.
    constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
    PayloadWriter(recordBuffer_).int32(first).int32(count);
    std::size_t used = recordBuffer_.size();
    recordBuffer_.resize(kPieceBytes + 2 + kMaxLineLength);
    for (int index = first; index < first + count; ++index) {
        const std::string &text = lines_[index];
        assert(text.size() <= kMaxLineLength);
        char *at = recordBuffer_.data() + used;
        at[0] = static_cast<char>(text.size() & 0xff);
        at[1] = static_cast<char>(text.size() >> 8);
        std::copy_n(text.data(), text.size(), at + 2);
        used += 2 + text.size();
        if (used >= kPieceBytes) {
            history_.appendToRecord({recordBuffer_.data(), used});
            used = 0;
        }
    }
    history_.appendToRecord({recordBuffer_.data(), used});
    history_.endRecord();
}

std::vector<std::string> NcProgram::takeLines(int first, int count)
{
    assert(first >= 0 && count >= 0 && first + count <= lineCount());
    const auto begin = lines_.begin() + first;
    const auto end = begin + count;
    std::vector<std::string> taken(std::make_move_iterator(begin), std::make_move_iterator(end));
    lines_.erase(begin, end);
    return taken;
}

bool NcProgram::insertRecordedRun(HistoryStack stack, const HistoryRecordSpan &span)
{
    RecordedRun run(history_, stack, span);
    const std::optional<std::string_view> head = run.take(8);
    if (!head)
        return false;
    const std::string headBytes(*head);
    PayloadReader reader(headBytes);
    const std::int32_t recordedFirst = *reader.int32();
    const std::int32_t count = *reader.int32();
    // Every line takes at least its length: a count beyond that is a damaged record.
    if (count < 0 || static_cast<std::size_t>(count) > (span.payloadSize - 8) / 2)
        return false;
    const int first = std::clamp(recordedFirst, 0, lineCount());
    lines_.insert(lines_.begin() + first, static_cast<std::size_t>(count), std::string());
    WorkerPool builders(static_cast<std::size_t>(count) >= 2 * kLinesPerBuilder ? lineBuilders()
                                                                                : 0);
    std::vector<std::string_view> texts;
    for (int filled = 0; filled < count; filled += static_cast<int>(texts.size())) {
        if (!run.nextLines(static_cast<std::size_t>(count - filled), texts)) {
            // A damaged record changes nothing: the lines put in so far come out again.
            lines_.erase(lines_.begin() + first, lines_.begin() + first + count);
            return false;
        }
        fillLines(first + filled, texts, builders);
    }
    while (lineCount() > lineCapacity_)
        lineCapacity_ += kLineGrowthStep;
    history_.write(HistoryRecordType::LinesInserted,
                   PayloadWriter().int32(first).int32(count).data());
    noteEdit();
    notify([&](DocumentObserver &o) { o.linesInserted(first, count); });
    return true;
}

void NcProgram::fillLines(int first, const std::vector<std::string_view> &texts,
                          WorkerPool &builders)
{
    assert(first >= 0 && first + static_cast<int>(texts.size()) <= lineCount());
    const std::size_t parts =
        std::clamp<std::size_t>(texts.size() / kLinesPerBuilder, 1, builders.helpers() + 1);
    // Each part writes lines of its own, and the table does not change until all are done.
    builders.run(parts, [&](std::size_t part) {
        const std::size_t to = texts.size() * (part + 1) / parts;
        for (std::size_t i = texts.size() * part / parts; i < to; ++i)
            lines_[static_cast<std::size_t>(first) + i] = std::string(texts[i]);
    });
}

void NcProgram::recordEditorKey(int line, int column, std::uint8_t key)
{
    // The record holds the column first.
    history_.write(HistoryRecordType::EditorKey,
                   PayloadWriter().int32(column).int32(line).int8(key).data());
}

void NcProgram::clearLines()
{
    releaseAllLines();
}

void NcProgram::releaseAllLines()
{
    // The table keeps its room; a long program's lines go to the worker that frees them.
    std::vector<std::string> released;
    released.reserve(lines_.capacity());
    released.swap(lines_);
    removedLines_.release(std::move(released));
}

void NcProgram::appendLine(std::string text)
{
    growLineTableIfFull();
    if (text.size() > kMaxLineLength)
        text.resize(kMaxLineLength);
    lines_.push_back(std::move(text));
}

// --- Entities ---------------------------------------------------------------------------------

CadEntity *NcProgram::entityAt(int index) const
{
    if (index < 0 || index >= entityCount())
        return nullptr;
    return entities_[index].get();
}

int NcProgram::entityIndex(const CadEntity *entity) const
{
    if (!entity)
        return -1;
    for (int index = 0; index < entityCount(); ++index) {
        if (entities_[index].get() == entity)
            return index;
    }
    return -1;
}

void NcProgram::addEntity(std::unique_ptr<CadEntity> entity)
{
    if (!entity)
        return;
    // The search starts at the hint, so adding many entities stays linear.
    int index = firstFreeSlot_;
    while (index < entityCount() && entities_[index])
        ++index;
    if (index == entityCount()) {
        if (entityCount() >= entityCapacity_) {
            entityCapacity_ += kEntityGrowthStep;
            // Geometric growth of the storage keeps an import of many entities linear.
            if (entities_.capacity() < static_cast<std::size_t>(entityCapacity_))
                entities_.reserve(
                    std::max(static_cast<std::size_t>(entityCapacity_), 2 * entities_.capacity()));
        }
        entities_.emplace_back();
    }
    entities_[index] = std::move(entity);
    firstFreeSlot_ = index + 1;
    noteEdit();
    history_.write(HistoryRecordType::EntityAdded, PayloadWriter().int32(index).data());
    notify([&](DocumentObserver &o) { o.entityAdded(*entities_[index]); });
}

void NcProgram::writeEntityRecord(HistoryRecordType type, int index, const CadEntity &entity)
{
    history_.write(type, PayloadWriter(recordBuffer_)
                             .int32(index)
                             .int16(entity.kind())
                             .bytes(entity.snapshot())
                             .data());
}

bool NcProgram::deleteEntity(const CadEntity *entity)
{
    return deleteEntityAt(entityIndex(entity));
}

bool NcProgram::deleteEntityAt(int index)
{
    const CadEntity *entity = entityAt(index);
    if (!entity)
        return false;
    writeEntityRecord(HistoryRecordType::EntityRemoved, index, *entity);
    std::unique_ptr<CadEntity> removed = std::move(entities_[index]);
    firstFreeSlot_ = std::min(firstFreeSlot_, index);
    noteEdit();
    notify([&](DocumentObserver &o) { o.entityRemoved(*removed); });
    return true;
}

void NcProgram::recordEntityChange(const CadEntity &entity)
{
    int index = entityIndex(&entity);
    if (index < 0)
        return;
    writeEntityRecord(HistoryRecordType::EntityChanged, index, entity);
    // A trimmed line is unsaved work like any other: Exit asks to save it, and the recovery
    // copy follows it.
    noteEdit();
}

void NcProgram::changeEntityInPlace(const CadEntity &entity, const std::function<void()> &change)
{
    notify([&](DocumentObserver &o) { o.entityChanging(entity); });
    change();
    notify([&](DocumentObserver &o) { o.entityChanged(entity); });
}

std::optional<EntitySlot> NcProgram::nextEntity(int index) const
{
    for (int at = index < 0 ? 0 : index; at < entityCount(); ++at) {
        if (entities_[at])
            return EntitySlot{entities_[at].get(), at};
    }
    return std::nullopt;
}

NearestEntity NcProgram::nearestEntity(double x, double y, double z, double tolerance) const
{
    NearestEntity nearest;
    for (const auto &entity : entities_) {
        if (!entity || !(entity->kind() & pickMask_))
            continue;
        EntityPick pick = entity->pickDistance(x, y, z, std::fabs(tolerance));
        if (pick.hit() && (!nearest.entity || pick.distance < nearest.distance))
            nearest = {entity.get(), pick.end, pick.distance};
    }
    return nearest;
}

std::optional<EntitySnap>
NcProgram::snapToEntityPoint(ScreenPoint near,
                             const std::function<ScreenPoint(const Point3 &)> &project) const
{
    for (const auto &entity : entities_) {
        if (!entity)
            continue;
        for (int which = 1; which <= 3; ++which) {
            Point3 point = entity->endPoint(which);
            const ScreenPoint screen = project(point);
            if (std::abs(screen.x - near.x) <= kSnapPixels &&
                std::abs(screen.y - near.y) <= kSnapPixels)
                return EntitySnap{screen, point};
        }
    }
    return std::nullopt;
}

} // namespace ruvize
