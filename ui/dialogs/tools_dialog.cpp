#include "ui/dialogs/tools_dialog.h"

#include "document/nc_program.h"
#include "document/tool_table.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"

#include <array>

namespace ruvize {

namespace {

constexpr const char *kToolsTemplate = "TOOLS_DIALOG";
constexpr int kIndexId = 100;
constexpr int kTypeId = 101;
constexpr int kDiameterId = 102;
constexpr int kLengthId = 103;
constexpr int kPreviewId = 104;

void registerToolsTemplate()
{
    DialogTemplate t{kToolsTemplate, "Tools", 300, 190, {}};
    t.controls.push_back(label("Tool index", 14, 18, 100));
    addSpinEdit(t, kIndexId, 120, 14, 60);
    t.controls.push_back(label("Tool type", 14, 52, 100));
    t.controls.push_back(control(ControlKind::DropDownList, kTypeId, "", 120, 48, 140, 24));
    t.controls.push_back(label("Diameter", 14, 86, 100));
    addSpinEdit(t, kDiameterId, 120, 82, 100);
    t.controls.push_back(label("Length offset", 14, 120, 100));
    addSpinEdit(t, kLengthId, 120, 116, 100);
    // Outside the visible area: it is only painted, never seen or used.
    t.controls.push_back(control(ControlKind::OwnerDrawn, kPreviewId, "Text", 320, 20, 60, 40));
    addOkCancel(t, 60, 154);
    registerDialogTemplate(t);
}

std::vector<std::string> toolTypeNames()
{
    std::vector<std::string> names;
    for (int type = 0; type < kToolTypeCount; ++type)
        names.emplace_back(toolTypeName(static_cast<ToolType>(type)));
    return names;
}

// The dialog's working state: the copy of the table and the tool the fields now show.
struct ToolsSession {
    std::array<ToolEntry, ToolTable::kToolCount> working;
    double shownPerMillimetre = 1.0; // length shown = millimetres x this
    int shownTool = 0;               // 0: none yet
    ChoiceField *typeField = nullptr;
    RealField *diameterField = nullptr;
    RealField *lengthField = nullptr;

    // The tool-index field's value may have changed: keep the fields of the tool that was
    // shown and show the new one.
    void showTool(Dialog &dialog, std::optional<std::int32_t> index)
    {
        if (!index || *index < 1 || *index > ToolTable::kToolCount || *index == shownTool)
            return;
        if (shownTool != 0) {
            ToolEntry &entry = working[shownTool - 1];
            // Fields that cannot be read keep the tool's previous value.
            if (std::optional<int> type = typeField->readIndex(dialog))
                entry.type = static_cast<ToolType>(*type);
            if (std::optional<double> diameter = diameterField->readValue(dialog))
                entry.diameter = *diameter / shownPerMillimetre;
            if (std::optional<double> length = lengthField->readValue(dialog))
                entry.lengthOffset = *length / shownPerMillimetre;
        }
        const ToolEntry &entry = working[*index - 1];
        typeField->showItem(dialog, static_cast<int>(entry.type));
        diameterField->showValue(dialog, entry.diameter * shownPerMillimetre);
        lengthField->showValue(dialog, entry.lengthOffset * shownPerMillimetre);
        shownTool = *index;
    }
};

class ToolIndexField final : public IntegerField {
public:
    ToolIndexField(std::int32_t &index, ToolsSession &session)
        : IntegerField(kIndexId, index, 1, ToolTable::kToolCount), session_(session)
    {
    }
    // Loaded last of all fields (it is the oldest), so the chosen tool's values win.
    void load(Dialog &dialog) override
    {
        IntegerField::load(dialog);
        session_.shownTool = 0;
        session_.showTool(dialog, readValue(dialog));
    }
    void changed(Dialog &dialog) override
    {
        session_.showTool(dialog, readValue(dialog));
        IntegerField::changed(dialog);
    }

private:
    ToolsSession &session_;
};

// The control the dialog paints: a white box with a black frame.
class ToolPreview final : public DrawnItem {
public:
    ToolPreview() : DrawnItem(kPreviewId) {}

protected:
    void paint(Dialog &, ItemCanvas &canvas) override
    {
        canvas.fillRect(0, 0, canvas.width(), canvas.height(), {255, 255, 255});
        canvas.frameRect(0, 0, canvas.width(), canvas.height(), {0, 0, 0});
    }
};

bool sameTools(const ToolTable &table, const ToolTable &other)
{
    for (int i = 0; i < ToolTable::kToolCount; ++i)
        if (table[i].type != other[i].type || table[i].diameter != other[i].diameter ||
            table[i].lengthOffset != other[i].lengthOffset)
            return false;
    return true;
}

} // namespace

int runToolsDialog(DialogHost &host, ToolTable &table, Units units, int startIndex,
                   DialogWindow *owner)
{
    registerToolsTemplate();
    ToolsSession session;
    for (int i = 0; i < ToolTable::kToolCount; ++i)
        session.working[i] = table[i];
    session.shownPerMillimetre = units == Units::Inches ? kInchesPerMillimetre : 1.0;

    std::int32_t index = startIndex;
    std::int16_t type = 0;
    double diameter = 0.0, length = 0.0;

    Dialog dialog(kToolsTemplate);
    ToolIndexField &indexField = dialog.addField<ToolIndexField>(index, session);
    dialog.addField<SpinField>(kIndexId + 1000, indexField);
    session.typeField = &dialog.addField<ChoiceField>(kTypeId, toolTypeNames(), type);
    session.diameterField = &dialog.addField<RealField>(kDiameterId, diameter);
    dialog.addField<SpinField>(kDiameterId + 1000, *session.diameterField);
    session.lengthField = &dialog.addField<RealField>(kLengthId, length);
    dialog.addField<SpinField>(kLengthId + 1000, *session.lengthField);
    dialog.addDrawnItem(std::make_unique<ToolPreview>());

    int result = dialog.run(host, owner);
    if (result != kOkId)
        return result;
    // The fields hold the values of the tool they were loaded for. That is the index field's
    // tool unless a new index was typed and OK pressed without leaving the field (Enter):
    // then the values still belong to the tool shown, and storing them under the typed index
    // would overwrite that other tool.
    const int target = session.shownTool != 0 ? session.shownTool : index;
    ToolEntry &entry = session.working[target - 1];
    entry.type = static_cast<ToolType>(type);
    entry.diameter = diameter / session.shownPerMillimetre;
    entry.lengthOffset = length / session.shownPerMillimetre;
    for (int i = 0; i < ToolTable::kToolCount; ++i)
        table[i] = session.working[i];
    return result;
}

int editTools(DialogHost &host, NcProgram &program, int startIndex, DialogWindow *owner)
{
    ToolTable &table = program.toolTable();
    const ToolTable before = table;
    int result = runToolsDialog(host, table, program.units(), startIndex, owner);
    if (result == kOkId && !sameTools(before, table))
        program.markChanged();
    return result;
}

void DialogToolEditor::editTools(int startIndex)
{
    ruvize::editTools(host_, program_, startIndex,
                      Dialog::current() ? Dialog::current()->window() : nullptr);
}

} // namespace ruvize
