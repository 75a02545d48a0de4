#pragma once

#include "platform/dialog_host.h"
#include "ui/dialogs/field_binder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ruvize {

// A control the dialog paints itself.
class DrawnItem {
public:
    explicit DrawnItem(int controlId) : id_(controlId) {}
    virtual ~DrawnItem() = default;
    int id() const { return id_; }
    // Paints the control on canvas; without a canvas, asks the window for a fresh paint.
    void drawItem(Dialog &dialog, ItemCanvas *canvas);

protected:
    virtual void paint(Dialog &dialog, ItemCanvas &canvas) = 0;

private:
    int id_;
};

// One dialog: a template name and the binders of its controls. A dialog of the program is a
// template (registered with registerDialogTemplate) and a list of binders:
//
//     registerDialogTemplate(gridTemplate());          // controls, ids, labels, positions
//     Dialog dialog("GRID_DIALOG");
//     RealField &spacing = dialog.addField<RealField>(100, value);
//     dialog.addField<SpinField>(1100, spacing);       // the spin bar beside edit 100
//     dialog.addField<CheckField>(101, IntegerRef(visible));
//     if (dialog.run(host) == kOkId) { ...the variables hold the new values... }
// Binders and drawn items are
// kept newest first, so every pass and every lookup by id finds the most recently added first.
class Dialog final : public DialogEventSink {
public:
    explicit Dialog(std::string templateName);
    ~Dialog() override;
    Dialog(const Dialog &) = delete;
    Dialog &operator=(const Dialog &) = delete;

    void setModeless(bool modeless) { modeless_ = modeless; }
    bool modeless() const { return modeless_; }
    // Replaces the template's caption when the dialog opens (unless empty).
    void setCaption(std::string caption) { caption_ = std::move(caption); }
    // Becomes the text of control 100 when the dialog opens (unless empty).
    void setLabel(std::string label) { label_ = std::move(label); }
    const std::string &templateName() const { return templateName_; }

    // Takes ownership; returns the binder for further calls.
    template <typename B> B &add(std::unique_ptr<B> binder)
    {
        B &added = *binder;
        fields_.insert(fields_.begin(), std::move(binder));
        return added;
    }
    template <typename B, typename... Args> B &addField(Args &&...args)
    {
        return add(std::make_unique<B>(std::forward<Args>(args)...));
    }
    template <typename I> I &addDrawnItem(std::unique_ptr<I> item)
    {
        I &added = *item;
        drawnItems_.insert(drawnItems_.begin(), std::move(item));
        return added;
    }

    // Modal: runs until the dialog ends and answers 1 for OK, 0 for Cancel, the id of a push
    // button that ended it, or -1 when its template cannot be loaded. Modeless: creates the
    // window and answers 1 when it was created, 0 otherwise. Owner none: the main window.
    [[nodiscard]] int run(DialogHost &host, DialogWindow *owner = nullptr);

    // The window while it exists.
    DialogWindow *window() const { return window_; }
    // The newest binder with this control id in this dialog.
    FieldBinder *field(int controlId) const;
    const std::vector<std::unique_ptr<FieldBinder>> &fields() const { return fields_; }
    // Repaints every owner-drawn item.
    void repaintDrawnItems();
    // Shows a field message: owned by the dialog, no caption, error icon.
    void fieldMessage(const std::string &text);

    // The dialog procedure shared by all dialogs.
    int dialogEvent(DialogWindow &window, const DialogEvent &event) override;

    // The one current dialog of the program (the innermost one running).
    static Dialog *current();
    // The newest binder with this id in the current dialog.
    static FieldBinder *findField(int controlId);

private:
    struct SavedContext {
        Dialog *dialog = nullptr;
        int pendingId = 0;
        std::string pendingText;
        bool pending = false;
    };
    void enter();
    void leave();
    void opened(DialogWindow &window, int &focusSet);
    void ok();
    void end(DialogWindow &window, int code);
    DrawnItem *drawnItem(int controlId) const;

    bool modeless_ = false;
    DialogWindow *window_ = nullptr;
    // A modeless dialog's window, which closes with the dialog.
    std::unique_ptr<DialogWindow> modelessWindow_;
    std::string templateName_;
    std::string caption_;
    std::string label_;
    std::vector<std::unique_ptr<FieldBinder>> fields_;
    std::vector<std::unique_ptr<DrawnItem>> drawnItems_;
    SavedContext saved_;
    bool entered_ = false;
    bool ended_ = false;
};

// The value a field's text stands for, read by the binder with that id: an IntegerField its
// number, a CheckField its state, a ChoiceField the index of its text in the table.
std::optional<int> readFieldInteger(Dialog &dialog, int controlId);
// The number in the text of the RealField with that id.
std::optional<double> readFieldReal(Dialog &dialog, int controlId);

} // namespace ruvize
