/*
 * Moves values between dialog controls and the variables bound to them. load fills a control,
 * scroll and command change only what is shown or held in the binder, and store writes the
 * variable, so a dialog left without storing leaves the variables as they were. The number fields
 * put validate and store through the same check, so both refuse the same texts with the same
 * message. Controls are reached through dialog.window(), which may be null, so its users test it
 * first.
 */
#include "ui/dialogs/field_binders.h"

#include "platform/secret_memory.h"
#include "ui/dialogs/dialog.h"
#include "ui/dialogs/field_text.h"
#include "ui/shell/scroll_codes.h"

#include <algorithm>

namespace ruvize {

namespace {

constexpr const char *kInvalidNumber = "Invalid number";
constexpr const char *kOutOfRange = "Value out of range";
constexpr const char *kCannotMatchValue = "Cannot match value";
constexpr const char *kCannotMatchString = "Cannot match string";
// Significant digits of a real field's text.
constexpr int kShownDigits = 8;

// Without a window the text reads as empty, which the number parsers take as 0 rather than as an
// error.
std::string textOf(const Dialog &dialog, int id)
{
    DialogWindow *window = dialog.window();
    return window ? window->controlText(id) : std::string();
}

void setTextOf(Dialog &dialog, int id, const std::string &text)
{
    if (DialogWindow *window = dialog.window())
        window->setControlText(id, text);
}

// The change a spin event asks for: +1 for the upper arrow, -1 for the lower, 0 otherwise.
int spinDirection(int scrollCode)
{
    if (scrollCode == scroll::kLineUp)
        return 1;
    if (scrollCode == scroll::kLineDown)
        return -1;
    // Other scroll codes step by 0, yet the number fields still rewrite their text, so "1.50"
    // becomes "1.5".
    return 0;
}

// At most size - 1 bytes of text, as a buffer of that size holds, without cutting a UTF-8
// character in two (the toolkit's texts are UTF-8; half a character would show as garbage).
std::string fitToBuffer(const std::string &text, std::size_t size)
{
    std::size_t length = size > 0 ? std::min(text.size(), size - 1) : 0;
    // text[length] is the first byte dropped; while it is a continuation byte, the cut lies inside
    // a character and moves back. With size 5, "abcéd" (6 bytes) starts at length 4, finds the
    // second byte of é there, and is cut to "abc".
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    return text.substr(0, length);
}

} // namespace

void SpinField::load(Dialog &dialog)
{
    if (DialogWindow *window = dialog.window())
        window->setScrollRange(id(), 0, 100);
}

void SpinField::scroll(Dialog &dialog, int controlId, int scrollCode, int position)
{
    // The target does the stepping on its own control. The repaint follows it so that drawn items
    // see the new text, and it happens even when the target keeps the empty default scroll.
    target_.scroll(dialog, controlId, scrollCode, position);
    dialog.repaintDrawnItems();
}

// ---- RealField

void RealField::load(Dialog &dialog)
{
    showValue(dialog, value_);
}

void RealField::showValue(Dialog &dialog, double value)
{
    setTextOf(dialog, id(), formatReal(value, kShownDigits));
}

std::optional<double> RealField::shownNumber(double value)
{
    // Takes the same route as showing and reading back, without a control: 1.0 / 3.0 comes back as
    // 0.33333333.
    return parseRealText(formatReal(value, kShownDigits));
}

std::optional<double> RealField::readValue(Dialog &dialog) const
{
    return parseRealText(textOf(dialog, id()));
}

std::optional<double> RealField::check(Dialog &dialog) const
{
    std::optional<double> value = readValue(dialog);
    if (!value) {
        dialog.fieldMessage(kInvalidNumber);
        return std::nullopt;
    }
    // An empty edit has parsed as 0 by now, so it is refused only by a range that leaves out 0,
    // such as 1 to 5.
    if (hasRange() && !(minimum_ <= *value && *value <= maximum_)) {
        dialog.fieldMessage(kOutOfRange);
        return std::nullopt;
    }
    return value;
}

bool RealField::validate(Dialog &dialog)
{
    return check(dialog).has_value();
}

bool RealField::store(Dialog &dialog)
{
    std::optional<double> value = check(dialog);
    if (!value)
        return false;
    value_ = *value;
    return true;
}

void RealField::scroll(Dialog &dialog, int, int scrollCode, int)
{
    // Text that is not a number is left for the user to correct, with no message. Otherwise the
    // step starts from the shown text, not from value_: with step 0.5 and maximum 10, "9.8" goes
    // to 10.3 and is clamped to "10".
    if (std::optional<double> value = readValue(dialog)) {
        double stepped = *value + spinDirection(scrollCode) * step_;
        if (hasRange())
            stepped = std::clamp(stepped, minimum_, maximum_);
        setTextOf(dialog, id(), formatReal(stepped, 6));
    }
    changed(dialog);
}

// ---- IntegerField

void IntegerField::load(Dialog &dialog)
{
    setTextOf(dialog, id(), formatInteger(value_.get()));
}

std::optional<std::int32_t> IntegerField::readValue(Dialog &dialog) const
{
    return parseIntegerText(textOf(dialog, id()));
}

std::optional<std::int32_t> IntegerField::check(Dialog &dialog) const
{
    std::optional<std::int32_t> value = readValue(dialog);
    if (!value) {
        dialog.fieldMessage(kInvalidNumber);
        return std::nullopt;
    }
    // A 16-bit variable cannot take what does not fit it, range or not: refusing beats
    // storing the low 16 bits of what was typed.
    if ((hasRange() && !(minimum_ <= *value && *value <= maximum_)) || !value_.fits(*value)) {
        dialog.fieldMessage(kOutOfRange);
        return std::nullopt;
    }
    return value;
}

bool IntegerField::validate(Dialog &dialog)
{
    return check(dialog).has_value();
}

bool IntegerField::store(Dialog &dialog)
{
    std::optional<std::int32_t> value = check(dialog);
    if (!value)
        return false;
    // check has already asked fits, so narrowing to a 16-bit variable cannot alter the number
    // here.
    value_.set(*value);
    return true;
}

void IntegerField::scroll(Dialog &dialog, int, int scrollCode, int)
{
    if (std::optional<std::int32_t> value = readValue(dialog)) {
        // Adding in 64 bits keeps 2147483647 + 1 from overflowing before the clamp.
        std::int64_t stepped = std::int64_t{*value} + spinDirection(scrollCode);
        if (hasRange())
            stepped = std::clamp<std::int64_t>(stepped, minimum_, maximum_);
        setTextOf(dialog, id(), formatInteger(stepped));
    }
    changed(dialog);
}

// ---- ChoiceField

void ChoiceField::load(Dialog &dialog)
{
    DialogWindow *window = dialog.window();
    if (!window)
        return;
    // Combo boxes (bound to a variable) and list boxes (bound to nothing) both get the table
    // once; a control reloaded in a running dialog keeps its entries.
    if (window->itemCount(id()) == 0)
        for (const std::string &text : table_)
            window->addItem(id(), text);
    // An index and a buffer are not both bound, and a list box with neither skips both branches,
    // leaving its text alone.
    if (index_ && !table_.empty()) {
        // The owner promises a valid index; an invalid one shows nothing rather than reading
        // outside the table.
        int index = index_->get();
        setText(dialog, index >= 0 && index < static_cast<int>(table_.size()) ? table_[index]
                                                                              : std::string());
    } else if (buffer_) {
        setText(dialog, *buffer_);
    }
}

// Virtual, and used by load and showItem, so an override takes effect for both.
void ChoiceField::setText(Dialog &dialog, const std::string &text)
{
    setTextOf(dialog, id(), text);
}

void ChoiceField::showItem(Dialog &dialog, int index)
{
    if (index >= 0 && index < static_cast<int>(table_.size()))
        setText(dialog, table_[index]);
}

std::optional<int> ChoiceField::readIndex(Dialog &dialog) const
{
    std::string text = textOf(dialog, id());
    // The match is exact, including case and blanks. If the table holds a text twice, the first
    // index is returned.
    auto found = std::find(table_.begin(), table_.end(), text);
    if (found == table_.end())
        return std::nullopt;
    return static_cast<int>(found - table_.begin());
}

bool ChoiceField::validate(Dialog &dialog)
{
    // Without an index the text need not come from the table, so anything typed passes.
    if (!index_)
        return true;
    if (!readIndex(dialog)) {
        dialog.fieldMessage(kCannotMatchValue);
        return false;
    }
    return true;
}

bool ChoiceField::store(Dialog &dialog)
{
    if (index_) {
        std::optional<int> index = readIndex(dialog);
        if (!index) {
            dialog.fieldMessage(kCannotMatchString);
            return false;
        }
        // Reached only after a match, so a refused text leaves the variable unchanged.
        index_->set(*index);
    } else if (buffer_) {
        std::string text = textOf(dialog, id());
        *buffer_ = fitToBuffer(text, size_);
    }
    return true;
}

// ---- TextField

void TextField::load(Dialog &dialog)
{
    setTextOf(dialog, id(), buffer_);
}

bool TextField::store(Dialog &dialog)
{
    std::string text = textOf(dialog, id());
    buffer_ = fitToBuffer(text, size_);
    return true;
}

// ---- PasswordField

void PasswordField::load(Dialog &dialog)
{
    setTextOf(dialog, id(), "");
}

bool PasswordField::store(Dialog &dialog)
{
    std::string typed = textOf(dialog, id());
    // The old password is wiped before the new text takes its place. After the swap the local no
    // longer holds the typed text, only what the buffer had left.
    wipeSecret(buffer_);
    buffer_.swap(typed);
    wipeSecret(typed);
    return true;
}

// ---- CheckField

void CheckField::load(Dialog &dialog)
{
    // Shows the binder's own state, so a reload keeps a click that has not been stored yet.
    if (DialogWindow *window = dialog.window())
        window->setChecked(id(), state_);
}

bool CheckField::store(Dialog &)
{
    flag_.set(state_ ? 1 : 0);
    return true;
}

int CheckField::command(Dialog &dialog)
{
    // The state held here decides and the control is set to follow it; store later reads this
    // state, not the control.
    state_ = !state_;
    if (DialogWindow *window = dialog.window())
        window->setChecked(id(), state_);
    changed(dialog);
    return 0;
}

// ---- RadioField

void RadioField::load(Dialog &dialog)
{
    // Sets only its own button: in a group 200 to 202 with index 1, the binder of 201 checks its
    // button and the other two clear theirs.
    if (DialogWindow *window = dialog.window())
        window->setChecked(id(), id() - firstId_ == value_);
}

bool RadioField::store(Dialog &dialog)
{
    // Every binder of the group scans all the buttons and writes the same index, so the order of
    // storing does not matter. With no button checked the index becomes 0.
    int checked = 0;
    if (DialogWindow *window = dialog.window())
        for (int button = firstId_; button <= lastId_; ++button)
            if (window->isChecked(button)) {
                checked = button - firstId_;
                break;
            }
    index_.set(checked);
    return true;
}

int RadioField::command(Dialog &dialog)
{
    value_ = id() - firstId_;
    // Sets the whole group, since the other buttons' binders are not told of this click.
    if (DialogWindow *window = dialog.window())
        for (int button = firstId_; button <= lastId_; ++button)
            window->setChecked(button, button == id());
    changed(dialog);
    return 0;
}

// Leaves out the text selection of the base version, as a radio button has no editable text.
void RadioField::focus(Dialog &dialog)
{
    if (DialogWindow *window = dialog.window())
        window->setFocus(id());
}

} // namespace ruvize
