// Undo and Redo: replaying the records of the edit history through the normal operations,
// which write the inverse of each replayed change to the other stack.
#include "document/nc_program.h"

#include "document/program_editor_document.h"
#include "document/typed_keys.h"
#include "document/undo_step.h"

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
        const bool read = history_.readTop(stack, record);
        history_.pop(stack);
        if (read && record.type == HistoryRecordType::GroupEnd)
            replayGroup(stack, PayloadReader(record.payload).int32().value_or(0));
        else if (read)
            replayRecord(record);
    }
    history_.setMode(lowered(history_.mode()));
}

void NcProgram::replayGroup(HistoryStack stack, std::int32_t records)
{
    HistoryRecord record{}; // one payload buffer for the whole group
    for (std::int32_t i = 0; i < records && !history_.empty(stack); ++i) {
        const bool read = history_.readTop(stack, record);
        history_.pop(stack);
        // A group never holds another; a damaged stack ends the replay of this one.
        if (!read || record.type == HistoryRecordType::GroupEnd)
            return;
        replayRecord(record);
    }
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
    drawOnCanvas(*entities_[index], DrawMode::Normal);
    noteEdit();
    history_.write(HistoryRecordType::EntityAdded, PayloadWriter().int32(index).data());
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
        drawOnCanvas(*entity, DrawMode::Erase);
        writeEntityRecord(HistoryRecordType::EntityChanged, *index, *entity);
        // A damaged record (its bytes name another kind) leaves the entity as it was; the
        // record just written then only gives back that same state.
        const bool restored = entity->restore(*state);
        drawOnCanvas(*entity, DrawMode::Normal);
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
        if (windows_.editor) {
            windows_.editor->setCaret(*line, *column);
            windows_.editor->replayKey(*key);
        } else {
            // A closed editor leaves the keys to be undone all the same.
            ProgramEditorDocument lines(*this);
            TypedKeys(lines).replay({*line, *column}, *key);
        }
        return;
    }
    case HistoryRecordType::LineInserted: {
        auto index = in.int32();
        if (!index)
            return;
        // A line already gone leaves nothing to take back; the caret moves all the same.
        static_cast<void>(deleteLineAt(*index));
        showChangedLine(*index > 0 ? *index - 1 : 0);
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
        storeLine(at, std::move(*text));
        return;
    }
    }
}

} // namespace ruvize
