#pragma once

#include "platform/message_box.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ruvize {

// What a dialog is made of. Templates are our own resources: the host builds the window from
// them, so a dialog is described once and works on every host.
enum class ControlKind {
    Label,        // static text
    GroupBox,     // frame with a title around other controls
    Edit,         // one-line text entry
    PasswordEdit, // one-line text entry that shows no characters
    ComboBox,     // drop-down list whose text can also be typed
    DropDownList, // drop-down list, selection only
    ListBox,      // list always shown
    PushButton,
    DefaultButton, // push button pressed by Enter
    CheckBox,
    RadioButton,
    SpinBar,    // small vertical scroll bar beside an edit: its arrows step the edit's value
    OwnerDrawn, // button the dialog paints itself
};

struct DialogControl {
    ControlKind kind = ControlKind::Label;
    int id = -1; // -1: a control the dialog never addresses (labels, frames)
    std::string text;
    int x = 0, y = 0, width = 0, height = 0; // logical pixels inside the dialog's client area
};

struct DialogTemplate {
    std::string name;
    std::string caption;
    int width = 0, height = 0; // client area
    std::vector<DialogControl> controls;
};

// Ids every dialog shares.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;

struct ItemColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

// The drawing context of one owner-drawn control while it is painted.
class ItemCanvas {
public:
    virtual ~ItemCanvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void fillRect(int x, int y, int width, int height, ItemColour colour) = 0;
    // A one-pixel frame just inside the rectangle.
    virtual void frameRect(int x, int y, int width, int height, ItemColour colour) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2, ItemColour colour) = 0;
};

// One open dialog window with its controls addressed by id. Operations on an id the template
// does not have do nothing (reads give empty answers).
class DialogWindow {
public:
    virtual ~DialogWindow() = default;

    virtual std::string controlText(int id) const = 0;
    virtual void setControlText(int id, const std::string &text) = 0;
    virtual void selectAllText(int id) = 0;
    virtual void setFocus(int id) = 0;
    virtual void enableControl(int id, bool enabled) = 0;
    virtual void showControl(int id, bool visible) = 0;
    virtual void setScrollRange(int id, int minimum, int maximum) = 0;
    virtual void setChecked(int id, bool checked) = 0;
    virtual bool isChecked(int id) const = 0;
    // Entries of a combo box or list box.
    virtual int itemCount(int id) const = 0;
    virtual void addItem(int id, const std::string &text) = 0;

    virtual void setCaption(const std::string &caption) = 0;
    // Asks for an owner-drawn control to be painted again (a draw request follows).
    virtual void redrawControl(int id) = 0;
    // Brings the window to the front with the input focus.
    virtual void activate() = 0;
    // Ends a modal run with the given code.
    virtual void endDialog(int code) = 0;

    // A message box owned by this window.
    virtual MessageAnswer message(const std::string &text, const std::string &caption,
                                  MessageIcon icon, MessageButtons buttons) = 0;
};

// What happens in a dialog window, as the host reports it.
struct DialogEvent {
    enum Kind {
        Opened,          // the window and its controls exist; answer: whether focus was set
        FocusGained,     // an edit or combo box received the focus
        FocusLost,       // an edit or combo box lost the focus
        SelectionChange, // a combo or list selection is changing; its text is still the old one
        SelectionMade,   // a combo or list selection changed and its text is already the new one
        Clicked,         // a button was pressed (push buttons, check boxes, radio buttons)
        Scroll,          // a spin bar event: scrollCode, position
        DrawItem,        // an owner-drawn control must be painted on canvas
        Other,           // any other message (lets deferred work run)
    };
    Kind kind = Other;
    int id = 0;
    bool pushButton = false; // Clicked: the control is a push button
    int scrollCode = 0;
    int position = 0;
    ItemCanvas *canvas = nullptr;
};

// Receives the events of one dialog window.
class DialogEventSink {
public:
    virtual ~DialogEventSink() = default;
    // The answer matters only for Opened (non-zero: the sink has placed the focus).
    virtual int dialogEvent(DialogWindow &window, const DialogEvent &event) = 0;
};

// The windowing side of the dialogs: builds windows from templates and runs them.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Runs the dialog modally over owner (none: the main window) and returns the end code,
    // or -1 when the window cannot be built.
    virtual int runModal(const DialogTemplate &dialogTemplate, DialogWindow *owner,
                         DialogEventSink &sink) = 0;
    // Creates and shows the dialog without waiting; none when it cannot be built. The window
    // closes when its owner lets it go.
    virtual std::unique_ptr<DialogWindow> createModeless(const DialogTemplate &dialogTemplate,
                                                         DialogWindow *owner,
                                                         DialogEventSink &sink) = 0;
};

} // namespace ruvize
