/*
 * Runs a dialog over its fields: it loads them when the window opens, passes window events to them
 * by control id and, on OK, validates and then stores them. run() makes the dialog the current one
 * through enter(), and leave() gives the place back to the dialog before it; saved_ links these
 * into a chain. A modal dialog leaves before run() returns, while a modeless one stays entered
 * until it is destroyed. The pending selection change is shared by all dialogs, so enter() and
 * leave() save and restore it too.
 */
#include "ui/dialogs/dialog.h"

#include "ui/dialogs/dialog_templates.h"
#include "ui/dialogs/field_binders.h"

namespace ruvize {

namespace {

// The one current dialog and the combo or list whose selection change is still to be told.
// Nested dialogs save these in their context and restore them when they end.
Dialog *currentDialog = nullptr;
bool pendingSet = false;
int pendingId = 0;
std::string pendingText;

// The remembered text and the one compared with it are both cut to this length, so that a longer
// text does not seem changed merely because it was cut.
constexpr std::size_t kPendingTextLimit = 255;

} // namespace

// Without a canvas this only asks the window for a redraw; the painting is done when a DrawItem
// event brings the canvas.
void DrawnItem::drawItem(Dialog &dialog, ItemCanvas *canvas)
{
    if (canvas)
        paint(dialog, *canvas);
    else if (DialogWindow *window = dialog.window())
        window->redrawControl(id_);
}

Dialog::Dialog(std::string templateName) : templateName_(std::move(templateName)) {}

Dialog::~Dialog()
{
    if (modelessWindow_) {
        // The dialog leaves the chain while its window still exists. window_ is cleared before the
        // window is destroyed, so nothing called on the way reaches it through this dialog.
        leave();
        window_ = nullptr;
        modelessWindow_.reset();
    } else if (entered_) {
        // Reached when a modal run was cut short, for instance by an exception, and the dialog is
        // still current.
        leave();
    }
}

Dialog *Dialog::current()
{
    return currentDialog;
}

FieldBinder *Dialog::findField(int controlId)
{
    return currentDialog ? currentDialog->field(controlId) : nullptr;
}

FieldBinder *Dialog::field(int controlId) const
{
    for (const auto &binder : fields_)
        if (binder->id() == controlId)
            return binder.get();
    return nullptr;
}

DrawnItem *Dialog::drawnItem(int controlId) const
{
    for (const auto &item : drawnItems_)
        if (item->id() == controlId)
            return item.get();
    return nullptr;
}

void Dialog::repaintDrawnItems()
{
    for (const auto &item : drawnItems_)
        item->drawItem(*this, nullptr);
}

void Dialog::fieldMessage(const std::string &text)
{
    if (window_)
        window_->message(text, "", MessageIcon::Error, MessageButtons::Ok);
}

void Dialog::enter()
{
    // The pending change goes with the dialog it belongs to, or it would be looked up among the
    // new dialog's controls.
    saved_ = {currentDialog, pendingId, pendingText, pendingSet};
    currentDialog = this;
    pendingSet = false;
    entered_ = true;
}

void Dialog::leave()
{
    // Makes a second call harmless: the destructor may come after run() has already left.
    if (!entered_)
        return;
    entered_ = false;
    if (currentDialog != this) {
        // Modeless dialogs may close in any order: take this one out of the chain of saved
        // contexts, so that no later dialog restores a dialog that no longer exists.
        for (Dialog *later = currentDialog; later; later = later->saved_.dialog)
            if (later->saved_.dialog == this) {
                // With A, B and C opened in that order, closing B gives C what B had saved, so C
                // later restores A.
                later->saved_ = saved_;
                break;
            }
        return;
    }
    currentDialog = saved_.dialog;
    pendingSet = saved_.pending;
    pendingId = saved_.pendingId;
    pendingText = saved_.pendingText;
    if (currentDialog && currentDialog->window_) {
        currentDialog->window_->activate();
        currentDialog->repaintDrawnItems();
    }
}

// A modal run answers the code the dialog ended with, or -1 if the template is not registered. A
// modeless one answers 1 once its window is open and 0 if it could not be made; the window then
// belongs to this object, which must be kept as long as it is shown.
int Dialog::run(DialogHost &host, DialogWindow *owner)
{
    const DialogTemplate *found = findDialogTemplate(templateName_);
    enter();
    if (modeless_) {
        std::unique_ptr<DialogWindow> window =
            found ? host.createModeless(*found, owner, *this) : nullptr;
        if (!window) {
            window_ = nullptr;
            leave();
            return 0;
        }
        window_ = window.get();
        modelessWindow_ = std::move(window);
        return 1;
    }
    int code = found ? host.runModal(*found, owner, *this) : -1;
    window_ = nullptr;
    leave();
    return code;
}

void Dialog::opened(DialogWindow &window, int &focusSet)
{
    window_ = &window;
    ended_ = false;
    for (const auto &binder : fields_) {
        // All controls are shown and enabled before any field loads; done afterwards, it would
        // undo a field's hiding or disabling of a control.
        window.showControl(binder->id(), true);
        window.enableControl(binder->id(), true);
    }
    for (const auto &binder : fields_)
        binder->load(*this);
    if (!caption_.empty())
        window.setCaption(caption_);
    if (!label_.empty())
        window.setControlText(100, label_);
    focusSet = 0;
    if (!fields_.empty()) {
        FieldBinder &oldest = *fields_.back();
        int kind = oldest.fieldKind();
        // Only these four kinds take the focus here. For others focusSet stays 0, which tells the
        // window that no focus was set.
        if (kind == kRealFieldKind || kind == kIntegerFieldKind || kind == kChoiceFieldKind ||
            kind == kTextFieldKind) {
            oldest.focus(*this);
            focusSet = 1;
        }
    }
}

void Dialog::ok()
{
    // All fields are validated before any is stored, so one bad value leaves every variable
    // untouched. The dialog then stays open with the focus on the first field that failed.
    for (const auto &binder : fields_)
        if (!binder->validate(*this)) {
            binder->focus(*this);
            return;
        }
    for (const auto &binder : fields_)
        binder->store(*this);
    pendingSet = false;
    if (window_)
        end(*window_, kOkId);
}

void Dialog::end(DialogWindow &window, int code)
{
    // Set before the window is told, since ending it can send further events, which dialogEvent()
    // must already ignore.
    ended_ = true;
    window.endDialog(code);
}

int Dialog::dialogEvent(DialogWindow &window, const DialogEvent &event)
{
    // Once ended, the variables hold what OK stored: focus changes while the window goes
    // away must not make the fields react (and change the dialog's state) any more.
    if (ended_ && event.kind != DialogEvent::Opened && event.kind != DialogEvent::DrawItem)
        return 0;
    // A selection change is told once the control shows the new text.
    if (pendingSet && currentDialog && currentDialog->window_) {
        // The change belongs to the current dialog, which need not be the one receiving this
        // event. If the text is still the old one, the change stays pending for a later event.
        Dialog &dialog = *currentDialog;
        std::string text = dialog.window_->controlText(pendingId).substr(0, kPendingTextLimit);
        if (text != pendingText) {
            // Cleared first, so that events caused by changed() do not tell the same change again.
            pendingSet = false;
            if (FieldBinder *binder = dialog.field(pendingId))
                binder->changed(dialog);
        }
    }

    switch (event.kind) {
    case DialogEvent::Opened: {
        int focusSet = 0;
        opened(window, focusSet);
        return focusSet;
    }
    case DialogEvent::FocusGained:
        if (FieldBinder *binder = field(event.id))
            binder->command(*this);
        break;
    case DialogEvent::FocusLost:
    case DialogEvent::SelectionMade:
        if (FieldBinder *binder = field(event.id))
            binder->changed(*this);
        break;
    case DialogEvent::SelectionChange:
        // The control may still show its old text here, so that is kept for comparison and the
        // field is told on a later event.
        pendingSet = true;
        pendingId = event.id;
        pendingText = window.controlText(event.id).substr(0, kPendingTextLimit);
        break;
    case DialogEvent::Clicked:
        if (event.id == kOkId) {
            ok();
        } else if (event.id == kCancelId) {
            pendingSet = false;
            end(window, 0);
        } else if (event.id >= 100) {
            if (FieldBinder *binder = field(event.id)) {
                int result = binder->command(*this);
                // A push button whose command answers non-zero closes the dialog with that answer
                // as its code. This way out skips ok(), so no field is validated or stored by it.
                if (event.pushButton && result != 0) {
                    pendingSet = false;
                    end(window, result);
                }
            }
        }
        break;
    case DialogEvent::Scroll:
        for (const auto &binder : fields_)
            if (binder->id() == event.id)
                binder->scroll(*this, event.id, event.scrollCode, event.position);
        break;
    case DialogEvent::DrawItem:
        if (DrawnItem *item = drawnItem(event.id); item && event.canvas)
            item->drawItem(*this, event.canvas);
        break;
    case DialogEvent::Other:
        break;
    }
    return 0;
}

// Reads what a field holds while the dialog is open, before OK stores it. A check counts as 1 or 0
// and a choice as its index; a missing field, another kind or an integer that cannot be read gives
// none. The kind decides the cast, so a field must report the kind of its real class.
std::optional<int> readFieldInteger(Dialog &dialog, int controlId)
{
    FieldBinder *binder = dialog.field(controlId);
    if (!binder)
        return std::nullopt;
    switch (binder->fieldKind()) {
    case kIntegerFieldKind:
        if (auto value = static_cast<IntegerField *>(binder)->readValue(dialog))
            return *value;
        return std::nullopt;
    case kCheckFieldKind:
        return static_cast<CheckField *>(binder)->state() ? 1 : 0;
    case kChoiceFieldKind:
        return static_cast<ChoiceField *>(binder)->readIndex(dialog);
    default:
        return std::nullopt;
    }
}

std::optional<double> readFieldReal(Dialog &dialog, int controlId)
{
    FieldBinder *binder = dialog.field(controlId);
    // The kind is tested before the cast; an integer field gives none here and is not converted.
    if (!binder || binder->fieldKind() != kRealFieldKind)
        return std::nullopt;
    return static_cast<RealField *>(binder)->readValue(dialog);
}

} // namespace ruvize
