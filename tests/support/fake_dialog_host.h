#pragma once

#include "platform/dialog_host.h"
#include "support/scripted_platform.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ruvize::testing {

// The painting an owner-drawn control received, as a list of operations.
class RecordingItemCanvas final : public ItemCanvas {
public:
    int width() const override { return 60; }
    int height() const override { return 40; }
    void fillRect(int x, int y, int w, int h, ItemColour colour) override;
    void frameRect(int x, int y, int w, int h, ItemColour colour) override;
    void drawLine(int x1, int y1, int x2, int y2, ItemColour colour) override;
    std::vector<std::string> operations;
};

class FakeDialogHost;

// A dialog window without pixels: controls are records, and the test acts as the operator
// (typing, clicking, spinning, choosing entries). Events reach the dialog as a windowing
// system would send them, including the focus changes that programmatic focus causes.
class FakeDialogWindow final : public DialogWindow {
public:
    struct Control {
        ControlKind kind = ControlKind::Label;
        std::string text;
        bool enabled = true;
        bool visible = true;
        bool checked = false;
        bool textSelected = false;
        std::vector<std::string> items;
        int scrollMinimum = 0, scrollMaximum = 0;
        int redraws = 0;
    };

    FakeDialogWindow(FakeDialogHost &host, const DialogTemplate &dialogTemplate,
                     DialogEventSink &sink, DialogWindow *owner);
    ~FakeDialogWindow() override;
    // Made by createModeless: tells the host when its owner lets it go.
    void setModeless() { modeless_ = true; }

    // ---- DialogWindow
    std::string controlText(int id) const override;
    void setControlText(int id, const std::string &text) override;
    void selectAllText(int id) override;
    void setFocus(int id) override;
    void enableControl(int id, bool enabled) override;
    void showControl(int id, bool visible) override;
    void setScrollRange(int id, int minimum, int maximum) override;
    void setChecked(int id, bool checked) override;
    bool isChecked(int id) const override;
    int itemCount(int id) const override;
    void addItem(int id, const std::string &text) override;
    void setCaption(const std::string &caption) override { caption_ = caption; }
    void redrawControl(int id) override;
    void activate() override { ++activations_; }
    void endDialog(int code) override;
    MessageAnswer message(const std::string &text, const std::string &caption, MessageIcon icon,
                          MessageButtons buttons) override;

    // ---- the operator
    void focusOn(int id);                       // tab or click into a control
    void type(int id, const std::string &text); // focus the control and replace its text
    void click(int id);
    // Enter: the default button (OK) is pressed while the focus stays where it is.
    void pressEnter();
    void spin(int id, int scrollCode);
    // Chooses entry index of a combo or list. The windowing systems differ: some tell the
    // change while the old text still shows, others after the new text is in place.
    void choose(int id, int index, bool toldAfterTextChange = false);
    void otherMessage();

    // ---- what the test looks at
    const Control &at(int id) const;
    bool has(int id) const { return controls_.count(id) != 0; }
    int focused() const { return focused_; }
    const std::string &caption() const { return caption_; }
    const std::string &templateName() const { return templateName_; }
    // The texts of the template's labels, in order.
    const std::vector<std::string> &labels() const { return labels_; }
    bool ended() const { return ended_; }
    int endCode() const { return endCode_; }
    int activations() const { return activations_; }
    DialogWindow *owner() const { return owner_; }
    RecordingItemCanvas &lastPainting() { return lastPainting_; }
    bool openedWithFocus() const { return openedWithFocus_; }
    void open();

private:
    void send(DialogEvent event);
    static bool takesTextFocus(ControlKind kind);

    FakeDialogHost &host_;
    DialogEventSink &sink_;
    DialogWindow *owner_;
    std::string templateName_;
    std::vector<std::string> labels_;
    std::string caption_;
    std::map<int, Control> controls_;
    int focused_ = -1;
    bool ended_ = false;
    int endCode_ = -2;
    int activations_ = 0;
    bool openedWithFocus_ = false;
    bool modeless_ = false;
    RecordingItemCanvas lastPainting_;
};

class FakeDialogHost final : public DialogHost {
public:
    using Script = std::function<void(FakeDialogWindow &)>;

    // What the operator does in the next modal dialog that opens; each script must end its
    // dialog. Scripts are used in the order dialogs open.
    void whenOpened(Script script) { scripts_.push_back(std::move(script)); }

    int runModal(const DialogTemplate &dialogTemplate, DialogWindow *owner,
                 DialogEventSink &sink) override;
    std::unique_ptr<DialogWindow> createModeless(const DialogTemplate &dialogTemplate,
                                                 DialogWindow *owner,
                                                 DialogEventSink &sink) override;

    ScriptedMessageBoxes &messages() { return messages_; }
    // Names of the templates of every dialog opened, in order.
    const std::vector<std::string> &opened() const { return opened_; }
    // The open modeless windows.
    const std::vector<FakeDialogWindow *> &modeless() const { return modeless_; }
    // A modeless window tells the host that its owner let it go.
    void modelessClosed(FakeDialogWindow *window);
    int destroyedModeless() const { return destroyed_; }

private:
    std::deque<Script> scripts_;
    ScriptedMessageBoxes messages_;
    std::vector<std::string> opened_;
    std::vector<FakeDialogWindow *> modeless_;
    int destroyed_ = 0;
};

} // namespace ruvize::testing
