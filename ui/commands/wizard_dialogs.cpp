/*
 * Asks the operator for the numbers of the G code wizards. Each function builds and registers a
 * template, binds fields to local values, runs the dialog, and returns nothing or false unless OK
 * ends it. WizardMemory keeps feeds and lengths in millimetres between uses; the dialogs show them
 * in program units, and they are converted back only after OK. Contour, pocket and drill answers
 * carry lengths in millimetres but the feed in program units. Checked fields apply the wizards'
 * own acceptance rules while the dialog is still open.
 */
#include "ui/commands/wizard_dialogs.h"

#include "document/nc_program.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"
#include "wizards/accepted_values.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>

namespace ruvize {

namespace {

constexpr const char *kOutOfRange = "Value out of range";
// These limits apply to numbers as shown, so in an inch program a length may reach 1000 inches,
// which is 25400 mm.
constexpr double kLengthLimit = 1000.0;
constexpr double kFeedLimit = 500.0;
constexpr double kSmallestFeed = 1e-05;
// The position of a text in these lists is the number the wizard receives, so the order has to
// agree with constants such as kCompensationNone and kSpindleForward.
const std::vector<std::string> kCompensations = {"None", "Left", "Right"};
const std::vector<std::string> kDirections = {"Forward", "Reverse"};

// A dialog template laid out as rows of a label and its control.
class Form {
public:
    Form(const char *name, const char *caption) : template_{name, caption, 320, 0, {}} {}

    // The label normally gets id -1 because nothing addresses it later. The drill dialog passes a
    // real id so that it can change and disable the label.
    void spinEdit(const char *text, int id, int labelId = -1)
    {
        addLabel(text, labelId);
        addSpinEdit(template_, id, 150, y_, 110);
        y_ += kRow;
    }
    void list(const char *text, int id)
    {
        addLabel(text, -1);
        template_.controls.push_back(control(ControlKind::DropDownList, id, "", 150, y_, 128, 24));
        y_ += kRow;
    }
    void edit(const char *text, int id, int width)
    {
        addLabel(text, -1);
        template_.controls.push_back(control(ControlKind::Edit, id, "", 150, y_, width, 24));
        y_ += kRow;
    }
    void check(const char *text, int id)
    {
        template_.controls.push_back(control(ControlKind::CheckBox, id, text, 14, y_, 200, 22));
        y_ += kRow;
    }
    // Must come after the last row, because the buttons and the height follow from the rows added.
    // One row moves y_ from 14 to 48, which puts the buttons at 54 and makes the height 94.
    void registerWithOkCancel()
    {
        addOkCancel(template_, 70, y_ + 6);
        template_.height = y_ + 46;
        registerDialogTemplate(template_);
    }

private:
    static constexpr int kRow = 34;
    void addLabel(const char *text, int id)
    {
        template_.controls.push_back(control(ControlKind::Label, id, text, 14, y_ + 4, 130, 16));
    }

    DialogTemplate template_;
    int y_ = 14;
};

// A real field that, within its range, also refuses what a run of the lines would refuse.
class CheckedRealField final : public RealField {
public:
    using Check = std::function<bool(Dialog &, double)>;
    CheckedRealField(int id, double &value, double minimum, double maximum, Check check)
        : RealField(id, value, 1.0, minimum, maximum), check_(std::move(check))
    {
    }
    bool validate(Dialog &dialog) override
    {
        // The range is tested first, so the extra check sees only numbers within it. It also gets
        // the dialog, which lets it weigh this number against what other fields show at that
        // moment.
        if (!RealField::validate(dialog))
            return false;
        std::optional<double> value = readValue(dialog);
        if (value && !check_(dialog, *value)) {
            dialog.fieldMessage(kOutOfRange);
            return false;
        }
        return true;
    }

private:
    Check check_;
};

RealField &spinReal(Dialog &dialog, int id, double &value, double minimum, double maximum)
{
    RealField &field = dialog.addField<RealField>(id, value, 1.0, minimum, maximum);
    // The spin control of an edit has the edit's id plus 1000, here and in all templates of this
    // file. The number field is added first because the spin field refers to it.
    dialog.addField<SpinField>(id + 1000, field);
    return field;
}

// A feed field of range 1e-05 to 500 (or from `smallest`) whose number the executor accepts.
RealField &feedField(Dialog &dialog, int id, double &shown, const WizardUnits &units,
                     double smallest = kSmallestFeed)
{
    RealField &field = dialog.addField<CheckedRealField>(
        id, shown, smallest, kFeedLimit,
        [units](Dialog &, double value) { return feedAccepted(value, units); });
    dialog.addField<SpinField>(id + 1000, field);
    return field;
}

// A length shown in program units, converted back to millimetres once the dialog has ended.
struct ShownLength {
    // Holds a reference into the memory and a separate number for the field to edit, so Cancel
    // changes nothing kept. In an inch program 25.4 mm is shown as 1, and keep() turns 1 back into
    // 25.4. The object must outlive the dialog that edits shown.
    ShownLength(double &millimetres, const WizardUnits &units)
        : kept(millimetres), shown(millimetres * units.factor), factor(units.factor)
    {
    }
    // A length kept from a program in other units can lie beyond the field's range here: the
    // field proposes its nearest end rather than a number it refuses.
    double &within(double minimum, double maximum)
    {
        // 1000 inches are kept as 25400 mm; a millimetre program then proposes 1000, and OK
        // replaces the kept length with 1000 mm.
        shown = std::clamp(shown, minimum, maximum);
        return shown;
    }
    void keep() const { kept = shown / factor; }
    double &kept;
    double shown;
    double factor;
};

RealField &spinLength(Dialog &dialog, int id, ShownLength &length, double minimum, double maximum)
{
    return spinReal(dialog, id, length.within(minimum, maximum), minimum, maximum);
}

// The Units list of the Initialize dialog: a change converts the three G50 fields. The text of
// a field is its number to 8 digits; converting that text back and forth would turn 50 mm
// into 49.999999 mm. While the operator leaves a field as it was shown, the exact number it
// stands for is converted instead, so a round trip of units gives back the typed value.
class InitializeUnitsField final : public ChoiceField {
public:
    // The array of fields is held by reference because askInitialize fills it after this field is
    // built. The exact numbers are copied, as they must survive the rounding of the texts.
    InitializeUnitsField(std::int16_t &units, std::array<RealField *, 3> &origin,
                         const std::array<double, 3> &shownOrigin)
        : ChoiceField(100, {"MM", "Inches"}, units), origin_(origin), exact_(shownOrigin),
          shownUnits_(units)
    {
    }
    void changed(Dialog &dialog) override
    {
        std::optional<int> units = readIndex(dialog);
        // Choosing the units already shown must not convert again, or the fields would be scaled
        // twice.
        if (units && *units != shownUnits_) {
            const double factor =
                *units == static_cast<int>(Units::Inches) ? kInchesPerMillimetre : 25.4;
            for (std::size_t i = 0; i < origin_.size(); ++i) {
                std::optional<double> value = origin_[i]->readValue(dialog);
                if (!value)
                    continue;
                // The comparison is with the exact number rounded as the field shows it. 50 mm
                // becomes 1.968503937..., shown shortened; if that text is untouched, the
                // unshortened number is multiplied by 25.4 and gives 50 again. If the operator
                // typed 2, exact_ becomes 2 and then 50.8.
                if (*value != RealField::shownNumber(exact_[i]))
                    exact_[i] = *value; // typed by the operator
                exact_[i] *= factor;
                origin_[i]->showValue(dialog, exact_[i]);
            }
            shownUnits_ = *units;
        }
        ChoiceField::changed(dialog);
    }

private:
    std::array<RealField *, 3> &origin_;
    std::array<double, 3> exact_;
    int shownUnits_;
};

// The rows of the fields ToolFields binds, from `firstId`.
void addToolRows(Form &form, int firstId)
{
    form.spinEdit("Tool index", firstId);
    form.spinEdit("G50 X", firstId + 1);
    form.spinEdit("G50 Y", firstId + 2);
    form.spinEdit("G50 Z", firstId + 3);
    form.spinEdit("Spindle speed", firstId + 4);
    form.list("", firstId + 5);
}

void registerInitializeTemplate()
{
    Form form("INITIALIZE_DIALOG", "Program initialize G codes");
    form.list("Units", 100);
    addToolRows(form, 101);
    form.spinEdit("Feed", 107);
    form.registerWithOkCancel();
}

void registerToolChangeTemplate()
{
    Form form("TOOLCHANGE_DIALOG", "Program tool change");
    addToolRows(form, 100);
    form.registerWithOkCancel();
}

// The tool, G50 and spindle fields that Initialize and Tool change share, from `firstId`.
struct ToolFields {
    std::int32_t tool = 1;
    std::array<double, 3> origin;
    std::int32_t speed = 1000;
    std::int16_t direction = kSpindleForward;

    // The proposal is 50, 50 and 100 mm expressed in program units, about 1.97, 1.97 and 3.94 in
    // an inch program. Nothing here is remembered: each dialog starts from these defaults.
    explicit ToolFields(double factor) : origin{50.0 * factor, 50.0 * factor, 100.0 * factor} {}
    // Binds the fields to the members of this object, which therefore has to stay in place until
    // the dialog has ended. The three G50 fields are returned so that the units list can convert
    // them.
    std::array<RealField *, 3> add(Dialog &dialog, int firstId)
    {
        dialog.addField<SpinField>(firstId + 1000,
                                   dialog.addField<IntegerField>(firstId, IntegerRef(tool), 1, 8));
        std::array<RealField *, 3> fields{};
        for (int i = 0; i < 3; ++i)
            fields[i] = &spinReal(dialog, firstId + 1 + i, origin[i], 0.01, kLengthLimit);
        dialog.addField<SpinField>(
            firstId + 1004, dialog.addField<IntegerField>(firstId + 4, IntegerRef(speed), 1, 5000));
        dialog.addField<ChoiceField>(firstId + 5, kDirections, IntegerRef(direction));
        return fields;
    }
    // The G50 numbers go out as shown, without conversion to millimetres.
    ToolChangeValues values() const
    {
        return {tool, origin[0], origin[1], origin[2], speed, direction};
    }
};

} // namespace

std::optional<InitializeValues> askInitialize(DialogHost &host, Units programUnits,
                                              WizardMemory &memory)
{
    registerInitializeTemplate();
    const WizardUnits units = WizardUnits::of(programUnits);
    std::int16_t chosenUnits = static_cast<std::int16_t>(programUnits);
    ToolFields tool(units.factor);
    double feed = proposedFeed(memory.feed, kFeedLimit, units);

    Dialog dialog("INITIALIZE_DIALOG");
    // Still all null when the units field takes its reference. The assignment from tool.add below
    // fills the same array, and that has to happen before the dialog runs.
    std::array<RealField *, 3> origin{};
    dialog.addField<InitializeUnitsField>(chosenUnits, origin, tool.origin);
    origin = tool.add(dialog, 101);
    // The feed is written as typed, in the units chosen in this same dialog.
    RealField &feedEdit = dialog.addField<CheckedRealField>(
        107, feed, 0.0001, kFeedLimit, [](Dialog &d, double value) {
            // chosenUnits may not hold the new choice yet while fields are being validated, so the
            // list itself is read. An unreadable list counts as position 0, which is MM.
            const int chosen = readFieldInteger(d, 100).value_or(0);
            return feedAccepted(value, WizardUnits::of(static_cast<Units>(chosen)));
        });
    dialog.addField<SpinField>(1107, feedEdit);
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    // Kept in millimetres per minute as the program will read it: in the units just chosen.
    const Units chosen = static_cast<Units>(chosenUnits);
    // A feed of 10 with Inches chosen is kept as 10 / 0.03937, about 254 mm per minute, even if
    // the program was in millimetres when the dialog opened.
    memory.feed = feed / WizardUnits::of(chosen).factor;
    return InitializeValues{chosen, tool.values(), feed};
}

std::optional<ToolChangeValues> askToolChange(DialogHost &host, const WizardUnits &units)
{
    registerToolChangeTemplate();
    ToolFields tool(units.factor);
    Dialog dialog("TOOLCHANGE_DIALOG");
    // The returned fields are not needed here, because this dialog has no units list that would
    // convert them.
    tool.add(dialog, 100);
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    return tool.values();
}

std::optional<double> askFeed(DialogHost &host, const WizardUnits &units, WizardMemory &memory)
{
    Form form("FEED_DIALOG", "Linear movement");
    form.spinEdit("Feed rate", 100);
    form.registerWithOkCancel();
    // The remembered feed is shared by the feed, contour, pocket, drill and Initialize dialogs, so
    // a feed accepted in one is the basis of the proposal in the next.
    double feed = proposedFeed(memory.feed, kFeedLimit, units);
    Dialog dialog("FEED_DIALOG");
    feedField(dialog, 100, feed, units);
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    memory.feed = feed / units.factor;
    return feed;
}

bool askComment(DialogHost &host, std::string &text)
{
    Form form("COMMENT_DIALOG", "Comment");
    form.edit("Comment line", 100, 156);
    form.registerWithOkCancel();
    Dialog dialog("COMMENT_DIALOG");
    // The caller's text is bound directly, so the answer comes back through the argument and the
    // return value says only whether OK ended the dialog.
    dialog.addField<TextField>(100, text, 99);
    return dialog.run(host) == kOkId;
}

std::optional<ContourChoice> askContour(DialogHost &host, const WizardUnits &units,
                                        WizardMemory &memory)
{
    Form form("PROFILE_DIALOG", "Program contour");
    form.spinEdit("Feed", 100);
    form.spinEdit("Initial depth", 101);
    form.spinEdit("Final depth", 102);
    form.spinEdit("Depth per pass", 103);
    form.spinEdit("Retract height", 104);
    form.list("Compensation", 105);
    form.check("Chain entities", 106);
    form.registerWithOkCancel();

    double feed = proposedFeed(memory.feed, kFeedLimit, units);
    ShownLength initial(memory.contourInitialDepth, units);
    ShownLength final(memory.contourFinalDepth, units);
    ShownLength perPass(memory.contourDepthPerPass, units);
    ShownLength retract(memory.contourRetractHeight, units);
    // Compensation and chaining are not kept in the memory: each contour starts with no
    // compensation and separate entities.
    std::int16_t compensation = kCompensationNone;
    bool chain = false;

    Dialog dialog("PROFILE_DIALOG");
    feedField(dialog, 100, feed, units);
    spinLength(dialog, 101, initial, -kLengthLimit, kLengthLimit);
    spinLength(dialog, 102, final, -kLengthLimit, kLengthLimit);
    // Every pass writes the whole contour again: thousands of passes are a typing error.
    dialog.addField<SpinField>(
        1103, dialog.addField<CheckedRealField>(
                  103, perPass.within(kSmallestFeed, 500.0), kSmallestFeed, 500.0,
                  [&units](Dialog &d, double value) {
                      // The two depths are read from the dialog, as their variables may still hold
                      // older values. If either is unreadable this check passes and leaves the
                      // refusal to that field's own validation. All three lengths are divided by
                      // the factor because the count works in millimetres.
                      const auto from = readFieldReal(d, 101), to = readFieldReal(d, 102);
                      return !from || !to ||
                             contourPassCount(*from / units.factor, *to / units.factor,
                                              value / units.factor) <= kMaximumContourPasses;
                  }));
    spinLength(dialog, 104, retract, -kLengthLimit, kLengthLimit);
    dialog.addField<ChoiceField>(105, kCompensations, IntegerRef(compensation));
    dialog.addField<CheckField>(106, IntegerRef(chain));
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    memory.feed = feed / units.factor;
    // Has to run before the settings are filled, which read the lengths back from the memory in
    // millimetres.
    for (const ShownLength *length : {&initial, &final, &perPass, &retract})
        length->keep();
    ContourChoice choice;
    choice.settings = {feed,
                       memory.contourInitialDepth,
                       memory.contourFinalDepth,
                       memory.contourDepthPerPass,
                       memory.contourRetractHeight,
                       compensation};
    choice.chainEntities = chain;
    return choice;
}

std::optional<PocketChoice> askPocket(DialogHost &host, const WizardUnits &units,
                                      WizardMemory &memory)
{
    Form form("POCKET_DIALOG", "Program pocket");
    form.list("Pocket shape", 107);
    form.spinEdit("Feed rate", 100);
    form.spinEdit("Plunge feed rate", 101);
    form.spinEdit("Retract height", 102);
    form.spinEdit("Initial depth", 103);
    form.spinEdit("Final depth", 104);
    form.spinEdit("Depth per pass", 105);
    form.list("Compensation", 106);
    form.registerWithOkCancel();

    std::int16_t shape = static_cast<std::int16_t>(memory.pocketShape);
    double feed = proposedFeed(memory.feed, kFeedLimit, units);
    ShownLength plunge(memory.pocketPlungeFeed, units);
    ShownLength retract(memory.pocketRetractHeight, units);
    ShownLength initial(memory.pocketInitialDepth, units);
    ShownLength final(memory.pocketFinalDepth, units);
    ShownLength perPass(memory.pocketDepthPerPass, units);
    std::int16_t compensation = kCompensationNone;

    Dialog dialog("POCKET_DIALOG");
    dialog.addField<ChoiceField>(
        107, std::vector<std::string>{"Rectangular", "Circular", "Triangular"}, IntegerRef(shape));
    feedField(dialog, 100, feed, units);
    // Replaces the plain conversion made by the constructor: this value is a feed, so it gets the
    // same proposal rule as the main feed. keep() still converts it back, since a feed scales
    // between units as a length does.
    plunge.shown = proposedFeed(memory.pocketPlungeFeed, kFeedLimit, units);
    feedField(dialog, 101, plunge.shown, units);
    spinLength(dialog, 102, retract, -kLengthLimit, kLengthLimit);
    spinLength(dialog, 103, initial, -kLengthLimit, kLengthLimit);
    spinLength(dialog, 104, final, -kLengthLimit, kLengthLimit);
    dialog.addField<SpinField>(
        1105, dialog.addField<CheckedRealField>(
                  105, perPass.within(-kLengthLimit, kLengthLimit), -kLengthLimit, kLengthLimit,
                  [&units](Dialog &d, double value) {
                      const auto from = readFieldReal(d, 103), to = readFieldReal(d, 104);
                      return !from || !to ||
                             pocketLevelsAccepted(*from / units.factor, *to / units.factor,
                                                  value / units.factor, units);
                  }));
    dialog.addField<ChoiceField>(106, kCompensations, IntegerRef(compensation));
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    // The shape is remembered for the next pocket, while compensation starts at none each time.
    memory.pocketShape = shape;
    for (const ShownLength *length : {&plunge, &retract, &initial, &final, &perPass})
        length->keep();
    PocketChoice choice;
    choice.shape = shape;
    choice.settings = {feed,
                       memory.pocketPlungeFeed,
                       memory.pocketRetractHeight,
                       memory.pocketInitialDepth,
                       memory.pocketFinalDepth,
                       memory.pocketDepthPerPass,
                       compensation};
    return choice;
}

namespace {

// The G code list of the drill dialog: its choice decides whether the third field is used and
// what its label says (a code without a third word leaves the label as it was).
class DrillCodeField final : public ChoiceField {
public:
    explicit DrillCodeField(std::int16_t &index) : ChoiceField(100, codeTexts(), index) {}
    void load(Dialog &dialog) override
    {
        // The base class has to load the list first; only then can showThirdField read which code
        // is selected.
        ChoiceField::load(dialog);
        showThirdField(dialog);
    }
    void changed(Dialog &dialog) override
    {
        showThirdField(dialog);
        ChoiceField::changed(dialog);
    }

private:
    static std::vector<std::string> codeTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < kDrillCodeCount; ++i)
            texts.emplace_back(drillCode(i).listText);
        return texts;
    }
    void showThirdField(Dialog &dialog)
    {
        DialogWindow *window = dialog.window();
        std::optional<int> index = readIndex(dialog);
        // Without a window or a selected code the third field is left as it is.
        if (!window || !index)
            return;
        const DrillCode &code = drillCode(*index);
        // These are the edit, its spin control and its label, which askDrill lays out with the ids
        // 104, 1104 and 204. All three are switched together.
        for (int id : {104, 1104, 204})
            window->enableControl(id, code.thirdWord != 0);
        if (code.thirdWord)
            window->setControlText(204, code.thirdLabel);
    }
};

} // namespace

std::optional<DrillSettings> askDrill(DialogHost &host, const WizardUnits &units,
                                      WizardMemory &memory)
{
    Form form("DRILL_DIALOG", "Program drill canned cycle");
    form.list("G Code", 100);
    form.spinEdit("Feed", 101);
    form.spinEdit("Retract height", 102);
    form.spinEdit("Depth", 103);
    form.spinEdit("Depth per feed cycle", 104, 204);
    form.registerWithOkCancel();

    std::int16_t code = 0;
    double feed = proposedFeed(memory.feed, kFeedLimit, units);
    ShownLength retract(memory.drillRetractHeight, units);
    ShownLength depth(memory.drillDepth, units);
    ShownLength third(memory.drillThirdValue, units);

    Dialog dialog("DRILL_DIALOG");
    dialog.addField<DrillCodeField>(code);
    feedField(dialog, 101, feed, units);
    spinLength(dialog, 102, retract, -kLengthLimit, kLengthLimit);
    spinLength(dialog, 103, depth, -kLengthLimit, kLengthLimit);
    // A pecking cycle, such as the first of the list, refuses a depth per feed cycle within its
    // clearance.
    third.within(2.0 * units.factor, 2000.0);
    if (drillCodePecks(code))
        third.shown = proposedPeck(third.shown / units.factor, units);
    dialog.addField<SpinField>(
        1104, dialog.addField<CheckedRealField>(
                  104, third.shown, 2.0 * units.factor, 2000.0, [&units](Dialog &d, double value) {
                      // The code is read from the list, so the rule follows the operator's current
                      // choice. For a code that does not peck, only the range applies.
                      const std::optional<int> index = readFieldInteger(d, 100);
                      return !index || !drillCodePecks(*index) || peckAccepted(value, units);
                  }));
    if (dialog.run(host) != kOkId)
        return std::nullopt;
    memory.feed = feed / units.factor;
    for (const ShownLength *length : {&retract, &depth, &third})
        length->keep();
    // The third value is passed on for every code, including those whose third field is disabled;
    // the code tells whether it is used.
    return DrillSettings{code, feed, memory.drillRetractHeight, memory.drillDepth,
                         memory.drillThirdValue};
}

// Returns the id of the button that ended the dialog, so the caller can tell three answers apart:
// kOkId for Yes, kChainNoId for No and kCancelId for Cancel.
int askChainConfirmation(DialogHost &host)
{
    DialogTemplate t{"CONFIRM_DIALOG", "Chain profile", 300, 90, {}};
    t.controls.push_back(label("Is this the correct path?", 14, 14, 270, 16));
    t.controls.push_back(control(ControlKind::DefaultButton, kOkId, "Yes", 14, 48, 80, 26));
    t.controls.push_back(control(ControlKind::PushButton, kChainNoId, "No", 104, 48, 80, 26));
    t.controls.push_back(control(ControlKind::PushButton, kCancelId, "Cancel", 194, 48, 80, 26));
    registerDialogTemplate(t);
    Dialog dialog("CONFIRM_DIALOG");
    // Yes and Cancel use the standard ids and need no field; No has an id of its own and is added
    // as a ButtonField.
    dialog.addField<ButtonField>(kChainNoId);
    return dialog.run(host);
}

} // namespace ruvize
