#pragma once

#include "cad/cad_entity.h"
#include "document/document_observer.h"
#include "document/edit_history.h"
#include "document/line_layout.h"
#include "document/line_release.h"
#include "document/tool_table.h"
#include "nc/vocabulary.h"
#include "platform/file_stamp.h"
#include "platform/message_box.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvize {

class MessageBoxes;
class WorkerPool;

// The message of a save refused because the program's folder may not be written.
std::string folderReadOnlyMessage(const std::string &path);

// A message about a save, for the File menu to show.
struct SaveMessage {
    std::string text;
    MessageIcon icon = MessageIcon::Information;
};

// What a save did: written, or not written with the messages that say why, in the order the
// operator is to see them.
struct SaveResult {
    std::vector<SaveMessage> messages;
    bool saved() const { return messages.empty(); }
};

// Stock and work origin; all lengths in millimetres whatever the program's units.
struct ProgramHeader {
    double stockWidth = 80.0;
    double stockLength = 80.0;
    double stockHeight = 20.0;
    double originX = 0.0;
    double originY = 0.0;
    double originZ = 20.0;
};

// The material list, by index.
inline constexpr int kMaterialCount = 4;
const char *materialName(int material);

// Whether an inserted line gets the next sequence number "N<n>" in front.
enum class LineNumbering { Plain, Numbered };

// A position on the canvas, in pixels.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// An entity and the slot it is in.
struct EntitySlot {
    CadEntity *entity = nullptr;
    int index = 0;
};

// A characteristic point of an entity that a screen position snapped to.
struct EntitySnap {
    ScreenPoint screen;
    Point3 point;
};

// The nearest entity of a pick: none (distance -1) when no entity qualifies.
struct NearestEntity {
    CadEntity *entity = nullptr;
    int part = 0;
    double distance = -1.0;
};

// The one document of the application: the G-code lines, the header, the tool table, the
// CAD entities with their grid, the file name, the changed flag and the edit history.
// Every change to lines or entities goes through it, which records the inverse for Undo and
// reports the change to its observers (the views); it knows no window.
class NcProgram {
public:
    static constexpr int kLineGrowthStep = 2000;
    static constexpr int kEntityGrowthStep = 200;

    // Starts as a new program, which opens the edit history. historyDirectory: where
    // undo.tmp and redo.tmp go; empty for a private directory.
    explicit NcProgram(MessageBoxes &messages, std::filesystem::path historyDirectory = {});
    ~NcProgram();
    NcProgram(const NcProgram &) = delete;
    NcProgram &operator=(const NcProgram &) = delete;

    // The observers are told of every change until they are removed; each is added once.
    void addObserver(DocumentObserver &observer);
    void removeObserver(DocumentObserver &observer);
    MessageBoxes &messages() { return messages_; }

    // --- Files (the File menu asks the operator first) --------------------------------------
    // Empties the document to a new "Untitled" program and a fresh edit history.
    void reset();
    // Loads a file (messages included): true when the program was loaded; a file that cannot
    // be opened leaves the document as it was, a refused file leaves it reset.
    [[nodiscard]] bool openProgramFile(const std::string &path, const std::string &name);
    // Names the file that saveProgram writes and the title it goes by (the operator chose it,
    // and was asked before an existing file is overwritten).
    void setFile(const std::string &path, const std::string &title);
    // Whether the file changed on disk since this program was opened or last saved (another
    // program or another RU Vize wrote it): the File menu asks before overwriting it.
    bool fileChangedOnDisk() const;
    // Writes the program to its file without destroying the previous one; what went wrong, if
    // it could not be saved. There must be a file (path not empty).
    [[nodiscard]] SaveResult saveProgram();

    // --- Edit menu -------------------------------------------------------------------------
    void undo();
    void redo();
    const EditHistory &history() const { return history_; }
    // Everything between the two (they nest; UndoStep pairs them) is one operator action: one
    // step of Undo and Redo, handed to the history files at its end. The observers are told
    // when the outermost begins and ends, so a view may show a large action once at its end.
    void beginAction();
    void endAction();

    // --- Lines -----------------------------------------------------------------------------
    int lineCount() const { return static_cast<int>(lines_.size()); }
    int lineCapacity() const { return lineCapacity_; }
    const std::string &line(int index) const { return lines_.at(index); }
    // Replaces the text of an existing line with one already laid out within kMaxLineLength
    // (the editor's in-place edits, which record their own inverse) and marks the change.
    void replaceLine(int index, std::string text);

    // Inserts at an index, kept within the lines; Numbered, the text gets the next sequence
    // number after those above it. False, and nothing inserted, when the laid-out line would
    // exceed kMaxLineLength. LeftToKey: the keystroke's record undoes it, so none is written.
    [[nodiscard]] bool insertLineAt(int index, std::string_view text, LineNumbering numbering,
                                    LineHistory history = LineHistory::Record);
    [[nodiscard]] bool deleteLineAt(int index, LineHistory history = LineHistory::Record);
    // Removes the lines first .. first + count - 1 (kept within the lines), recorded as one
    // record and reported once: a Select all + Delete of a long program.
    void deleteLinesAt(int first, int count);
    // The editor's inverse of a keystroke: key undoes the change made at caret (line, column).
    void recordEditorKey(int line, int column, std::uint8_t key);
    // Records that the line at the index, now holding oldText, is about to be changed in place
    // by an edit that no keystroke undoes (cut, paste): Undo takes the changed line out and
    // puts the old text back, with the two line records the history already knows.
    void recordLineReplaced(int index, const std::string &oldText);

    // --- Entities ----------------------------------------------------------------------------
    int entityCount() const { return static_cast<int>(entities_.size()); }
    int entityCapacity() const { return entityCapacity_; }
    // The entity in a slot; null for an empty slot or an index out of range.
    CadEntity *entityAt(int index) const;
    void addEntity(std::unique_ptr<CadEntity> entity);
    [[nodiscard]] bool deleteEntity(const CadEntity *entity);
    // Records the entity's present state before a CAD operation modifies it in place, and
    // marks the program changed.
    void recordEntityChange(const CadEntity &entity);
    // Makes a change to an entity in place and has the views show it (erased as it was, drawn
    // as it is). Recording it for Undo is the caller's (recordEntityChange), if it is an edit.
    void changeEntityInPlace(const CadEntity &entity, const std::function<void()> &change);
    // The first entity at or after index with its slot; none when there is no such entity.
    [[nodiscard]] std::optional<EntitySlot> nextEntity(int index) const;
    NearestEntity nearestEntity(double x, double y, double z, double tolerance) const;
    // The first characteristic point of an entity within 3 pixels of a screen position, as
    // the canvas projects model points; none when no point is that near.
    [[nodiscard]] std::optional<EntitySnap>
    snapToEntityPoint(ScreenPoint near,
                      const std::function<ScreenPoint(const Point3 &)> &project) const;

    // --- Header, tools, settings -----------------------------------------------------------
    ProgramHeader &header() { return header_; }
    const ProgramHeader &header() const { return header_; }
    ToolTable &toolTable() { return tools_; }
    const ToolTable &toolTable() const { return tools_; }

    Units units() const { return units_; }
    void setUnits(Units units) { units_ = units; }
    int material() const { return material_; }
    void setMaterial(int material) { material_ = material; }
    double gridSpacing() const { return gridSpacing_; }
    void setGridSpacing(double spacing) { gridSpacing_ = spacing; }
    bool gridVisible() const { return gridVisible_; }
    void setGridVisible(bool visible) { gridVisible_ = visible; }
    std::int16_t pickMask() const { return pickMask_; }
    void setPickMask(std::int16_t mask) { pickMask_ = mask; }

    const std::string &path() const { return path_; }
    const std::string &title() const { return title_; }
    // Where a program without a confirmed file came from (a recovered program): File > Save
    // proposes it and saves only where the operator confirms. Empty otherwise.
    const std::string &proposedPath() const { return proposedPath_; }
    bool changed() const { return changed_; }
    void markChanged() { noteEdit(); }
    // The header's units, material or stock, or the grid, were changed and marked: the views
    // show them.
    void announceUnitsOrStockChanged();
    void announceGridChanged();
    // Counts the changes since the document was made, so a watcher can tell that an edit
    // happened even while the changed flag stays set.
    std::uint64_t editCount() const { return edits_; }

    // Loads a recovery copy from an open file as a program file is loaded, then gives it the
    // title it had when it was copied and marks it changed: the recovered program is unsaved
    // work. Its file, as the copy names it, is only proposed: the copy may not say the truth.
    // On false the reader's message has been shown and the document is reset.
    [[nodiscard]] bool openRecovered(std::FILE *file, const std::string &proposedPath,
                                     const std::string &title);

    // --- For the program file reader -------------------------------------------------------
    void clearChanged() { changed_ = false; }
    void clearLines();
    // Appends a line that is already laid out; text beyond kMaxLineLength is cut off, so no
    // stored line ever exceeds its buffer.
    void appendLine(std::string text);

private:
    void noteEdit()
    {
        changed_ = true;
        ++edits_;
    }
    // Tells the observers about every observer at once.
    template <typename Notification> void notify(Notification notification)
    {
        for (DocumentObserver *observer : observers_)
            notification(*observer);
    }
    // Tells the views that the document holds a new program; unitsNamed: a file named its
    // units.
    void notifyReplaced(bool unitsNamed);
    // Empties the line table: New, Open and a refused file after a long program do not wait
    // while each of its lines is freed.
    void releaseAllLines();
    void growLineTableIfFull();
    // Stores a laid-out line at an index and records it, unless a keystroke's record does.
    void storeLine(int index, std::string text, LineHistory history);
    // Puts an entity back into a given slot (Undo of a delete); false for an unusable slot.
    bool placeEntity(int index, std::unique_ptr<CadEntity> entity);
    int entityIndex(const CadEntity *entity) const;
    void writeLineRemovedRecord(int index, const std::string &text);
    // The record of the run first .. first + count - 1, which Undo puts back in one piece.
    void writeLinesRemovedRecord(int first, int count);
    // Takes the run out of the table without copying or freeing its texts; the lines handed
    // back hold the run and may hold emptied lines besides.
    std::vector<std::string> takeLines(int first, int count);
    // Undo of a run removed at once, from the record on top of a stack: its lines inserted
    // where they were (kept within the lines) and reported once. False, and nothing inserted,
    // for a damaged record.
    bool insertRecordedRun(HistoryStack stack, const HistoryRecordSpan &span);
    // Makes the lines first .. first + texts.size() - 1 (already in the table, empty) from
    // their texts, a long run of them on the builders' threads as well as this one.
    void fillLines(int first, const std::vector<std::string_view> &texts, WorkerPool &builders);
    static constexpr std::size_t kLinesPerBuilder = 4096;
    void writeEntityRecord(HistoryRecordType type, int index, const CadEntity &entity);
    bool deleteEntityAt(int index);
    void replayEditorKey(TextPosition at, std::uint8_t key);
    void replay();
    void replayGroup(HistoryStack stack, std::int32_t records);
    // Replays the record on top of a stack, which the span locates, and pops it.
    void replayTop(HistoryStack stack, const HistoryRecordSpan &span, HistoryRecord &record);
    void replayRecord(const HistoryRecord &record);

    MessageBoxes &messages_;
    std::vector<DocumentObserver *> observers_;
    EditHistory history_;

    std::string path_;
    std::string proposedPath_;
    // The file as this program last read or wrote it; nothing when that is not known.
    std::optional<FileStamp> diskStamp_;
    std::string title_;
    ProgramHeader header_;
    double gridSpacing_ = 2.0;
    bool changed_ = false;
    std::uint64_t edits_ = 0;
    Units units_ = Units::Millimetres;
    int material_ = 0;
    bool gridVisible_ = true;
    std::string recordBuffer_; // the payload of the record being written
    std::int16_t pickMask_ = 0;

    std::vector<std::string> lines_;
    LineRelease removedLines_; // frees the lines of long runs deleted
    int lineCapacity_ = kLineGrowthStep;
    std::vector<std::unique_ptr<CadEntity>> entities_;
    int entityCapacity_ = kEntityGrowthStep;
    int firstFreeSlot_ = 0; // every slot below it holds an entity
    ToolTable tools_;
};

} // namespace ruvize
