/*
 * Holds the default field behaviour and the variable access behind IntegerRef, which lets one
 * binder serve 16-bit, 32-bit and flag variables.
 */
#include "ui/dialogs/field_binder.h"

#include "ui/dialogs/dialog.h"

#include <limits>

namespace ruvize {

void FieldBinder::changed(Dialog &dialog)
{
    dialog.repaintDrawnItems();
}

void FieldBinder::focus(Dialog &dialog)
{
    if (DialogWindow *window = dialog.window()) {
        window->setFocus(id_);
        window->selectAllText(id_);
    }
}

std::int32_t IntegerRef::get() const
{
    if (short_)
        return *short_;
    if (long_)
        return *long_;
    // Each constructor sets exactly one pointer, so here the flag is the bound one.
    return *flag_ ? 1 : 0;
}

void IntegerRef::set(std::int32_t value) const
{
    if (short_)
        *short_ = static_cast<std::int16_t>(value);
    else if (long_)
        *long_ = value;
    else
        *flag_ = value != 0;
}

bool IntegerRef::fits(std::int64_t value) const
{
    // For a 16-bit variable 32767 fits and 32768 does not; set would narrow without checking.
    if (short_)
        return value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max();
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace ruvize
