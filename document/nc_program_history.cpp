// Undo and Redo: replaying the records of the edit history through the normal operations,
// which write the inverse of each replayed change to the other stack.
#include "document/nc_program.h"

#include "document/program_editor_document.h"
#include "document/typed_keys.h"
#include "document/undo_step.h"

#include <algorithm>

namespace ruvize {
namespace {

HistoryMode raised(HistoryMode mode)
{
    return static_cast<HistoryMode>(static_cast<std::int16_t>(mode) + 1);
}

HistoryMode lowered(HistoryMode mode)
{
    return static_cast<HistoryMode>(static_cast<std::int16_t>(mode) - 1);
}

} // namespace

void NcProgram::undo()
{
    replay();
}

void NcProgram::redo()
{
    history_.setMode(raised(history_.mode()));
    replay();
    history_.setMode(lowered(history_.mode()));
}

void NcProgram::replay()
{
    history_.setMode(raised(history_.mode()));
    HistoryStack stack =
        history_.mode() == HistoryMode::Undoing ? HistoryStack::Undo : HistoryStack::Redo;
    if (!history_.empty(stack)) {
        // The inverses written by the replay form one step on the other stack.
        UndoStep step(*this);
        HistoryRecord record{};
        const std::optional<HistoryRecordSpan> span = history_.topSpan(stack);
        if (span && span->type == HistoryRecordType::GroupEnd) {
            const bool read = history_.readTop(stack, record);
            history_.pop(stack);
            if (read)
                replayGroup(stack, PayloadReader(record.payload).int32().value_or(0));
        } else if (span) {
            replayTop(stack, *span, record);
        } else {
            history_.pop(stack);
        }
    }
    history_.setMode(lowered(history_.mode()));
}

void NcProgram::replayGroup(HistoryStack stack, std::int32_t records)
{
    HistoryRecord record{}; // one payload buffer for the whole group
    for (std::int32_t i = 0; i < records && !history_.empty(stack); ++i) {
        const std::optional<HistoryRecordSpan> span = history_.topSpan(stack);
        // A group never holds another; a damaged stack ends the replay of this one.
        if (!span || span->type == HistoryRecordType::GroupEnd) {
            history_.pop(stack);
            return;
        }
        replayTop(stack, *span, record);
    }
}

void NcProgram::replayTop(HistoryStack stack, const HistoryRecordSpan &span, HistoryRecord &record)
{
    if (span.type == HistoryRecordType::LinesRemoved) {
        // Read from the file while it is still the top; the inverse goes to the other stack.
        static_cast<void>(insertRecordedRun(stack, span));
        history_.pop(stack);
        return;
    }
    const bool read = history_.readTop(stack, record);
    history_.pop(stack);
    if (read)
        replayRecord(record);
}

void NcProgram::replayEditorKey(TextPosition at, std::uint8_t key)
{
    // The key is typed again through the same text operations as the editor's, which record
    // its inverse; the views are then told where the caret of that keystroke went.
    ProgramEditorDocument lines(*this);
    const KeyEdit edit = TypedKeys(lines).replay(at, key);
    // A key that changed nothing puts the caret where it was typed, as the editor would.
    const TextPosition place = edit.effect == KeyEffect::None || edit.effect == KeyEffect::Refused
                                   ? TextPosition{std::max(0, at.line), std::max(0, at.column)}
                                   : edit.caret;
    notify([&](DocumentObserver &o) { o.editReplayedAt(place); });
}

bool NcProgram::placeEntity(int index, std::unique_ptr<CadEntity> entity)
{
    // Slots never shrink while a history lasts, so a recorded slot is at most one past the end.
    if (index < 0 || index > entityCount())
        return false;
    if (index == entityCount()) {
        addEntity(std::move(entity));
        return true;
    }
    if (entities_[index]) {
        addEntity(std::move(entity));
        return true;
    }
    entities_[index] = std::move(entity);
    noteEdit();
    history_.write(HistoryRecordType::EntityAdded, PayloadWriter().int32(index).data());
    notify([&](DocumentObserver &o) { o.entityAdded(*entities_[index]); });
    return true;
}

void NcProgram::replayRecord(const HistoryRecord &record)
{
    PayloadReader in(record.payload);
    switch (record.type) {
    case HistoryRecordType::EntityRemoved: {
        auto index = in.int32();
        auto kind = in.int16();
        if (!index || !kind)
            return;
        std::unique_ptr<CadEntity> entity = makeEntity(*kind);
        std::optional<std::string> state = in.bytes(snapshotSize(*kind));
        if (!entity || !state || !entity->restore(*state))
            return;
        placeEntity(*index, std::move(entity));
        return;
    }
    case HistoryRecordType::EntityChanged: {
        auto index = in.int32();
        auto kind = in.int16();
        if (!index || !kind)
            return;
        CadEntity *entity = entityAt(*index);
        std::optional<std::string> state = in.bytes(snapshotSize(*kind));
        if (!entity || entity->kind() != *kind || !state)
            return;
        writeEntityRecord(HistoryRecordType::EntityChanged, *index, *entity);
        // A damaged record (its bytes name another kind) leaves the entity as it was; the
        // record just written then only gives back that same state.
        bool restored = false;
        changeEntityInPlace(*entity, [&] { restored = entity->restore(*state); });
        if (restored)
            noteEdit();
        return;
    }
    case HistoryRecordType::EntityAdded: {
        // An entity already gone leaves nothing to take back.
        if (auto index = in.int32())
            static_cast<void>(deleteEntityAt(*index));
        return;
    }
    case HistoryRecordType::EditorKey: {
        auto column = in.int32();
        auto line = in.int32();
        auto key = in.int8();
        if (!column || !line || !key)
            return;
        replayEditorKey({*line, *column}, *key);
        return;
    }
    case HistoryRecordType::LineInserted: {
        auto index = in.int32();
        if (!index)
            return;
        // A line already gone leaves nothing to take back; the place is shown all the same.
        static_cast<void>(deleteLineAt(*index));
        const TextPosition place{*index > 0 ? *index - 1 : 0, 0};
        notify([&](DocumentObserver &o) { o.editReplayedAt(place); });
        return;
    }
    case HistoryRecordType::LinesRemoved:
        return; // replayTop reads a run a piece at a time, not as one payload
    case HistoryRecordType::LinesInserted: {
        auto first = in.int32();
        auto count = in.int32();
        if (!first || !count)
            return;
        deleteLinesAt(*first, *count);
        const TextPosition place{*first > 0 ? *first - 1 : 0, 0};
        notify([&](DocumentObserver &o) { o.editReplayedAt(place); });
        return;
    }
    case HistoryRecordType::GroupEnd:
        return; // replay() takes groups apart before their records come here
    case HistoryRecordType::LineRemoved: {
        auto index = in.int32();
        auto length = in.int16();
        if (!index || !length || *length < 1)
            return;
        std::optional<std::string> text = in.bytes(static_cast<std::size_t>(*length));
        if (!text)
            return;
        text->resize(text->find('\0') == std::string::npos ? text->size() : text->find('\0'));
        if (text->size() > kMaxLineLength)
            return;
        int at = *index < 0 ? 0 : (*index > lineCount() ? lineCount() : *index);
        storeLine(at, std::move(*text), LineHistory::Record);
        return;
    }
    }
}

} // namespace ruvize
