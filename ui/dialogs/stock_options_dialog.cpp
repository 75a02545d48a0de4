/*
 * Edits units, material, stock size and work origin of a program. The header keeps lengths in
 * millimetres, while the dialog works on copies in the program's unit, so nothing is stored unless
 * OK is pressed. UnitsField converts the numbers on screen as soon as another unit is picked, so
 * after OK the copies are in the chosen unit and are divided back to millimetres by that unit's
 * factor.
 */
#include "document/nc_program.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "ui/dialogs/option_dialogs.h"

#include <array>

namespace ruvize {

namespace {

constexpr const char *kStockTemplate = "NCDATABASE_DIALOG";
constexpr int kUnitsId = 100;
constexpr int kMaterialId = 101;
constexpr int kFirstLengthId = 102;
constexpr int kLengthCount = 6;

void registerStockTemplate()
{
    DialogTemplate t{kStockTemplate, "Program options", 300, 330, {}};
    t.controls.push_back(label("Units", 14, 18, 100));
    t.controls.push_back(control(ControlKind::DropDownList, kUnitsId, "", 130, 14, 140, 24));
    t.controls.push_back(label("Material", 14, 52, 100));
    t.controls.push_back(control(ControlKind::DropDownList, kMaterialId, "", 130, 48, 140, 24));
    // The order must match the targets array in editStockOptions: label i, control id 102 + i and
    // target i belong to the same length.
    const char *labels[kLengthCount] = {"Stock length", "Stock width", "Stock height",
                                        "X origin",     "Y origin",    "Z origin"};
    for (int i = 0; i < kLengthCount; ++i) {
        t.controls.push_back(label(labels[i], 14, 86 + 34 * i, 110));
        addSpinEdit(t, kFirstLengthId + i, 130, 82 + 34 * i, 100);
    }
    addOkCancel(t, 60, 292);
    registerDialogTemplate(t);
}

// The units list: a change converts every length field that holds a number to the new unit.
class UnitsField final : public ChoiceField {
public:
    // The array is kept by reference because its pointers are still null here; editStockOptions
    // fills them in before the dialog runs.
    UnitsField(std::int16_t &units, std::array<RealField *, kLengthCount> &lengths)
        : ChoiceField(kUnitsId, {"MM", "Inches"}, units), lengths_(lengths), shownUnits_(units)
    {
    }
    void changed(Dialog &dialog) override
    {
        // Told on every selection and when the list loses the focus: convert only when the
        // unit really differs from the one the fields are in.
        std::optional<int> units = readIndex(dialog);
        if (units && *units != shownUnits_) {
            // There are only two units, so the new one decides the direction: 2 shown in inches
            // becomes 50.8 when millimetres are picked.
            const double factor =
                *units == static_cast<int>(Units::Inches) ? kInchesPerMillimetre : 25.4;
            // A field that cannot be read as a number is left as it stands.
            for (RealField *field : lengths_)
                if (std::optional<double> value = field->readValue(dialog))
                    field->showValue(dialog, *value * factor);
            shownUnits_ = *units;
        }
        ChoiceField::changed(dialog);
    }

private:
    std::array<RealField *, kLengthCount> &lengths_;
    int shownUnits_;
};

} // namespace

int editStockOptions(DialogHost &host, NcProgram &program, DialogWindow *owner)
{
    registerStockTemplate();
    ProgramHeader &header = program.header();
    // The factor of the unit the program has now; it may differ from the one used after OK, which
    // is worked out again.
    const double shownPerMillimetre = program.units() == Units::Inches ? kInchesPerMillimetre : 1.0;
    std::int16_t units = static_cast<std::int16_t>(program.units());
    std::int16_t material = static_cast<std::int16_t>(program.material());
    std::array<double *, kLengthCount> targets = {&header.stockLength, &header.stockWidth,
                                                  &header.stockHeight, &header.originX,
                                                  &header.originY,     &header.originZ};
    std::array<double, kLengthCount> shown;
    for (int i = 0; i < kLengthCount; ++i)
        shown[i] = *targets[i] * shownPerMillimetre;
    std::vector<std::string> materials;
    for (int i = 0; i < kMaterialCount; ++i)
        materials.emplace_back(materialName(i));
    // A material outside the list (a damaged file) shows as the first entry, not as garbage.
    if (material < 0 || material >= kMaterialCount)
        material = 0;

    Dialog dialog(kStockTemplate);
    std::array<RealField *, kLengthCount> lengths{};
    dialog.addField<UnitsField>(units, lengths);
    dialog.addField<ChoiceField>(kMaterialId, materials, material);
    for (int i = 0; i < kLengthCount; ++i) {
        lengths[i] = &dialog.addField<RealField>(kFirstLengthId + i, shown[i]);
        // The spin control's id is its edit field's id plus 1000, here 1102 to 1107.
        dialog.addField<SpinField>(kFirstLengthId + i + 1000, *lengths[i]);
    }

    int result = dialog.run(host, owner);
    if (result != kOkId)
        return result;
    // The units must be stored before chosenPerMillimetre is worked out, because that reads them
    // back from the program.
    program.setUnits(static_cast<Units>(units));
    program.setMaterial(material);
    const double chosenPerMillimetre =
        program.units() == Units::Inches ? kInchesPerMillimetre : 1.0;
    for (int i = 0; i < kLengthCount; ++i)
        *targets[i] = shown[i] / chosenPerMillimetre;
    program.markChanged();
    program.announceUnitsOrStockChanged();
    return result;
}

} // namespace ruvize
