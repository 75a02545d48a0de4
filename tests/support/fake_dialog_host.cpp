/*
 * Plays the part of the platform's dialogs, so that tests can drive dialog code without a screen.
 * A window keeps its controls by id and turns a script's clicks, typing and choices into events
 * for the dialog's sink. For a modal dialog the host opens the window, runs the next queued script
 * on it and returns the end code; a modeless one goes to the caller and stays listed until it is
 * destroyed. Setters called with an unknown id do nothing, while a script that clicks or chooses
 * something missing fails the test.
 */
#include "support/fake_dialog_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ruvize::testing {

namespace {

std::string colourText(ItemColour c)
{
    return std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
}

bool isPushButton(ControlKind kind)
{
    return kind == ControlKind::PushButton || kind == ControlKind::DefaultButton;
}

} // namespace

// Painting is kept as text that tests can compare: a red rectangle 30 wide and 4 high at (1, 2)
// becomes "fill 1 2 30 4 255,0,0".
void RecordingItemCanvas::fillRect(int x, int y, int w, int h, ItemColour colour)
{
    operations.push_back("fill " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(w) + " " + std::to_string(h) + " " + colourText(colour));
}

void RecordingItemCanvas::frameRect(int x, int y, int w, int h, ItemColour colour)
{
    operations.push_back("frame " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(w) + " " + std::to_string(h) + " " + colourText(colour));
}

// Unlike the rectangles, the last two coordinates are the end point, not a size.
void RecordingItemCanvas::drawLine(int x1, int y1, int x2, int y2, ItemColour colour)
{
    operations.push_back("line " + std::to_string(x1) + " " + std::to_string(y1) + " " +
                         std::to_string(x2) + " " + std::to_string(y2) + " " + colourText(colour));
}

// Sends no event: Opened waits for open(), when the window is fully built. The host and the sink
// are held by reference and must outlive the window.
FakeDialogWindow::FakeDialogWindow(FakeDialogHost &host, const DialogTemplate &dialogTemplate,
                                   DialogEventSink &sink, DialogWindow *owner)
    : host_(host), sink_(sink), owner_(owner), templateName_(dialogTemplate.name),
      caption_(dialogTemplate.caption)
{
    for (const DialogControl &c : dialogTemplate.controls) {
        if (c.kind == ControlKind::Label)
            labels_.push_back(c.text);
        // A control with a negative id cannot be addressed, so it gets no entry; a label's text
        // has been kept by then.
        if (c.id < 0)
            continue;
        Control &made = controls_[c.id];
        made.kind = c.kind;
        // Lists start with no text, whatever the template gives them.
        if (c.kind != ControlKind::ComboBox && c.kind != ControlKind::DropDownList &&
            c.kind != ControlKind::ListBox)
            made.text = c.text;
    }
}

FakeDialogWindow::~FakeDialogWindow()
{
    // Modal windows never enter the host's list, so they have nothing to take back.
    if (modeless_)
        host_.modelessClosed(this);
}

void FakeDialogWindow::open()
{
    // Goes to the sink directly because the answer is needed, which send() drops.
    openedWithFocus_ = sink_.dialogEvent(*this, DialogEvent{DialogEvent::Opened}) != 0;
}

bool FakeDialogWindow::takesTextFocus(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::PasswordEdit ||
           kind == ControlKind::ComboBox || kind == ControlKind::DropDownList;
}

void FakeDialogWindow::send(DialogEvent event)
{
    // Once the dialog has ended, whatever the script still does reaches no handler.
    if (!ended_)
        sink_.dialogEvent(*this, event);
}

const FakeDialogWindow::Control &FakeDialogWindow::at(int id) const
{
    // Static because a reference to it is returned. The failure does not stop the test, so the
    // caller still needs something to read.
    static const Control none;
    auto found = controls_.find(id);
    if (found == controls_.end()) {
        ADD_FAILURE() << "dialog " << templateName_ << " has no control " << id;
        return none;
    }
    return found->second;
}

std::string FakeDialogWindow::controlText(int id) const
{
    auto found = controls_.find(id);
    return found == controls_.end() ? std::string() : found->second.text;
}

// Sends no event, unlike type(). A drop-down list needs its entries first: with "A" and "B" in it,
// setting "C" leaves it blank.
void FakeDialogWindow::setControlText(int id, const std::string &text)
{
    auto found = controls_.find(id);
    if (found == controls_.end())
        return;
    Control &c = found->second;
    // A selection-only list shows only its own entries.
    if (c.kind == ControlKind::DropDownList &&
        std::find(c.items.begin(), c.items.end(), text) == c.items.end())
        c.text.clear();
    else
        c.text = text;
    c.textSelected = false;
}

// At most one control has its text selected; an unknown id clears the selection everywhere.
void FakeDialogWindow::selectAllText(int id)
{
    for (auto &[controlId, c] : controls_)
        c.textSelected = controlId == id;
}

void FakeDialogWindow::setFocus(int id)
{
    if (!controls_.count(id) || focused_ == id)
        return;
    // The new focus is stored before any event goes out, so a handler already sees it. From edit 5
    // to edit 6 the sink gets FocusLost 5, then FocusGained 6; from edit 5 to a button it gets
    // FocusLost alone.
    int previous = focused_;
    focused_ = id;
    if (previous >= 0 && takesTextFocus(controls_[previous].kind))
        send({DialogEvent::FocusLost, previous});
    if (takesTextFocus(controls_[id].kind))
        send({DialogEvent::FocusGained, id});
}

void FakeDialogWindow::enableControl(int id, bool enabled)
{
    if (auto found = controls_.find(id); found != controls_.end())
        found->second.enabled = enabled;
}

void FakeDialogWindow::showControl(int id, bool visible)
{
    if (auto found = controls_.find(id); found != controls_.end())
        found->second.visible = visible;
}

void FakeDialogWindow::setScrollRange(int id, int minimum, int maximum)
{
    if (auto found = controls_.find(id); found != controls_.end()) {
        found->second.scrollMinimum = minimum;
        found->second.scrollMaximum = maximum;
    }
}

void FakeDialogWindow::setChecked(int id, bool checked)
{
    if (auto found = controls_.find(id); found != controls_.end())
        found->second.checked = checked;
}

bool FakeDialogWindow::isChecked(int id) const
{
    auto found = controls_.find(id);
    return found != controls_.end() && found->second.checked;
}

int FakeDialogWindow::itemCount(int id) const
{
    auto found = controls_.find(id);
    return found == controls_.end() ? 0 : static_cast<int>(found->second.items.size());
}

void FakeDialogWindow::addItem(int id, const std::string &text)
{
    if (auto found = controls_.find(id); found != controls_.end())
        found->second.items.push_back(text);
}

void FakeDialogWindow::redrawControl(int id)
{
    auto found = controls_.find(id);
    if (found == controls_.end())
        return;
    ++found->second.redraws;
    // Only the latest painting is kept. The canvas is a member, so its operations can still be
    // read after the event.
    lastPainting_.operations.clear();
    DialogEvent event{DialogEvent::DrawItem, id};
    event.canvas = &lastPainting_;
    send(event);
}

void FakeDialogWindow::endDialog(int code)
{
    endCode_ = code;
    // The window goes away: its focused field loses the focus, as on a real desktop.
    if (focused_ >= 0 && !ended_ && takesTextFocus(controls_[focused_].kind)) {
        int leaving = focused_;
        // Cleared before the event, so a handler that ends the dialog again does not set off a
        // second FocusLost. The window does not count as ended until that handler returns.
        focused_ = -1;
        sink_.dialogEvent(*this, {DialogEvent::FocusLost, leaving});
    }
    ended_ = true;
}

MessageAnswer FakeDialogWindow::message(const std::string &text, const std::string &caption,
                                        MessageIcon icon, MessageButtons buttons)
{
    return host_.messages().show(text, caption, icon, buttons);
}

void FakeDialogWindow::focusOn(int id)
{
    setFocus(id);
}

void FakeDialogWindow::type(int id, const std::string &text)
{
    setFocus(id);
    if (auto found = controls_.find(id); found != controls_.end()) {
        found->second.text = text;
        found->second.textSelected = false;
    }
    // Handlers learn of new text through this general event, once the text is in place.
    otherMessage();
}

void FakeDialogWindow::click(int id)
{
    auto found = controls_.find(id);
    if (found == controls_.end() || ended_) {
        ADD_FAILURE() << "cannot click control " << id << " of " << templateName_;
        return;
    }
    ControlKind kind = found->second.kind;
    // The focus moves first, so the field being left handles FocusLost before the click arrives.
    // If that handler ends the dialog, the click is dropped.
    setFocus(id);
    // Check boxes and radio buttons change their look themselves, as toolkit buttons do.
    if (kind == ControlKind::CheckBox)
        found->second.checked = !found->second.checked;
    // The other buttons of the group keep their marks; clearing them is left to the dialog. Both
    // kinds change before Clicked, so a handler reads the new state.
    if (kind == ControlKind::RadioButton)
        found->second.checked = true;
    DialogEvent event{DialogEvent::Clicked, id};
    event.pushButton = isPushButton(kind);
    send(event);
}

// Unlike click(), this leaves the focus where it is, so an edit field gets no FocusLost before the
// OK event.
void FakeDialogWindow::pressEnter()
{
    DialogEvent event{DialogEvent::Clicked, kOkId};
    event.pushButton = true;
    send(event);
}

void FakeDialogWindow::spin(int id, int scrollCode)
{
    DialogEvent event{DialogEvent::Scroll, id};
    event.scrollCode = scrollCode;
    send(event);
}

// The flag picks when the dialog hears of the choice. Going from "A" to "B", SelectionMade finds
// "B" in the control, whereas SelectionChange still finds "A" and the Other event after it is the
// first to find "B".
void FakeDialogWindow::choose(int id, int index, bool toldAfterTextChange)
{
    auto found = controls_.find(id);
    if (found == controls_.end() || index < 0 ||
        index >= static_cast<int>(found->second.items.size())) {
        ADD_FAILURE() << "control " << id << " has no entry " << index;
        return;
    }
    setFocus(id);
    if (toldAfterTextChange) {
        found->second.text = found->second.items[index];
        send({DialogEvent::SelectionMade, id});
    } else {
        send({DialogEvent::SelectionChange, id});
        found->second.text = found->second.items[index];
        otherMessage();
    }
}

void FakeDialogWindow::otherMessage()
{
    send({DialogEvent::Other});
}

int FakeDialogHost::runModal(const DialogTemplate &dialogTemplate, DialogWindow *owner,
                             DialogEventSink &sink)
{
    opened_.push_back(dialogTemplate.name);
    FakeDialogWindow window(*this, dialogTemplate, sink, owner);
    window.open();
    if (scripts_.empty()) {
        ADD_FAILURE() << "no script for dialog " << dialogTemplate.name;
        return 0;
    }
    // Taken off the queue before it runs, so a dialog opened from within this script gets the next
    // one. Scripts are therefore queued in the order the dialogs open.
    Script script = std::move(scripts_.front());
    scripts_.pop_front();
    script(window);
    // A script has to end its dialog, since no user is there to close it later.
    if (!window.ended()) {
        ADD_FAILURE() << "the script left dialog " << dialogTemplate.name << " open";
        return 0;
    }
    return window.endCode();
}

std::unique_ptr<DialogWindow> FakeDialogHost::createModeless(const DialogTemplate &dialogTemplate,
                                                             DialogWindow *owner,
                                                             DialogEventSink &sink)
{
    opened_.push_back(dialogTemplate.name);
    auto window = std::make_unique<FakeDialogWindow>(*this, dialogTemplate, sink, owner);
    window->open();
    window->setModeless();
    // A plain pointer, as the caller owns the window; its destructor takes the entry out again, so
    // the host must outlive it.
    modeless_.push_back(window.get());
    return window;
}

void FakeDialogHost::modelessClosed(FakeDialogWindow *window)
{
    auto found = std::find(modeless_.begin(), modeless_.end(), window);
    if (found != modeless_.end()) {
        modeless_.erase(found);
        // Counts only windows found in the list, so each modeless window adds one at most.
        ++destroyed_;
    }
}

} // namespace ruvize::testing
