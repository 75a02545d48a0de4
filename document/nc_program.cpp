#include "document/nc_program.h"

#include "document/program_file.h"
#include "platform/message_box.h"
#include "platform/replacement_file.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <limits>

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

// The 16-bit length in front of a line's text in a record of a run of lines.
std::size_t recordedLength(const std::string &payload, std::size_t at)
{
    return static_cast<unsigned char>(payload[at]) |
           static_cast<std::size_t>(static_cast<unsigned char>(payload[at + 1])) << 8;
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
    lines_.clear();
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

bool NcProgram::insertRecordedLines(int first, const std::string &payload, std::size_t at,
                                    int count)
{
    // The whole run is checked before any of it goes in: a damaged record changes nothing.
    std::size_t end = at;
    for (int i = 0; i < count; ++i) {
        if (end + 2 > payload.size())
            return false;
        const std::size_t length = recordedLength(payload, end);
        end += 2 + length;
        if (length > kMaxLineLength || end > payload.size())
            return false;
    }
    first = std::clamp(first, 0, lineCount());
    while (lineCount() + count > lineCapacity_)
        lineCapacity_ += kLineGrowthStep;
    // A run deleted a moment ago may still be being freed: allocating the lines beside that
    // would have the two threads contend for the heap at every line.
    removedLines_.finish();
    lines_.insert(lines_.begin() + first, static_cast<std::size_t>(count), std::string());
    for (int i = 0; i < count; ++i) {
        const std::size_t length = recordedLength(payload, at);
        lines_[first + i] = std::string(payload.data() + at + 2, length);
        at += 2 + length;
    }
    history_.write(HistoryRecordType::LinesInserted,
                   PayloadWriter().int32(first).int32(count).data());
    noteEdit();
    notify([&](DocumentObserver &o) { o.linesInserted(first, count); });
    return true;
}

void NcProgram::recordEditorKey(int line, int column, std::uint8_t key)
{
    // The record holds the column first.
    history_.write(HistoryRecordType::EditorKey,
                   PayloadWriter().int32(column).int32(line).int8(key).data());
}

void NcProgram::clearLines()
{
    lines_.clear();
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
