/*
 * Builds the About box from a template and runs it as a modal dialog until a button is clicked.
 */
#include "ui/shell/about_box.h"

#include "ui/dialogs/dialog_templates.h"

namespace ruvize {

namespace {

constexpr int kVersionLineId = 100;

DialogTemplate aboutTemplate()
{
    DialogTemplate t{"About_dialog", "About the Devo Rizuvidi", 280, 120, {}};
    t.controls.push_back(label("DI Vevo Zedaradir Adozivoz", 20, 16, 240, 18));
    t.controls.push_back(control(ControlKind::Label, kVersionLineId,
                                 std::string("RU Vize version ") + kProgramVersion, 20, 40, 240,
                                 18));
    t.controls.push_back(control(ControlKind::DefaultButton, kOkId, "OK", 100, 78, 80, 26));
    return t;
}

// The About box is no field dialog: it only waits for a button.
class AboutEvents final : public DialogEventSink {
public:
    int dialogEvent(DialogWindow &window, const DialogEvent &event) override
    {
        // A click on any control that sends one closes the box; the result is kOkId for OK and 0
        // for the rest.
        if (event.kind == DialogEvent::Clicked)
            window.endDialog(event.id == kOkId ? kOkId : 0);
        return 0;
    }
};

} // namespace

void showAboutBox(DialogHost &host, DialogWindow *owner)
{
    // The template is built on the first call and reused; the event sink is local because it is
    // needed only while the modal dialog runs.
    static const DialogTemplate about = aboutTemplate();
    AboutEvents events;
    host.runModal(about, owner, events);
}

} // namespace ruvize
