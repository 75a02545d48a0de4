/*
 * Prints a program listing as a job that the operator can cancel. printProgram opens a PrintJob on
 * the given environment, hands it to printListing and turns a failed outcome into a message box.
 * WindowPrintEnvironment supplies the job's printer choice, cancel dialog and input dispatch, and
 * owns the dialog between openCancelDialog and closeCancelDialog.
 */
#include "ui/shell/print_command.h"

#include "document/nc_program.h"
#include "platform/message_box.h"
#include "platform/print_device.h"
#include "print/program_listing.h"

namespace ruvize {

// The modeless dialog with its one Cancel button; pressing it cancels the job.
class WindowPrintEnvironment::CancelDialog final : public DialogEventSink {
public:
    CancelDialog(DialogHost &host, std::function<void()> cancel)
        : cancel_(std::move(cancel)),
          window_(host.createModeless(printCancelTemplate(), nullptr, *this))
    {
    }
    CancelDialog(const CancelDialog &) = delete;
    CancelDialog &operator=(const CancelDialog &) = delete;

    int dialogEvent(DialogWindow &, const DialogEvent &event) override
    {
        if (event.kind == DialogEvent::Clicked && event.id == kCancelId && cancel_)
            cancel_();
        return 0;
    }

private:
    // Declared before window_, so the callback is in place when the constructor hands *this to
    // createModeless as the event sink, and it outlives the window on destruction.
    std::function<void()> cancel_;
    // Closes with the dialog.
    std::unique_ptr<DialogWindow> window_;
};

const DialogTemplate &printCancelTemplate()
{
    static const DialogTemplate dialogTemplate{
        "PrintCancel_dialog",
        kProgramCaption,
        220,
        90,
        {{ControlKind::Label, -1, "Printing the program listing...", 14, 12, 192, 20},
         {ControlKind::DefaultButton, kCancelId, "Cancel", 70, 46, 80, 26}}};
    return dialogTemplate;
}

WindowPrintEnvironment::WindowPrintEnvironment(PrinterDialog &printers, DialogHost &dialogs,
                                               std::function<void()> dispatchInput)
    : printers_(printers), dialogs_(dialogs), dispatchInput_(std::move(dispatchInput))
{
}

// Defined here because unique_ptr needs the complete CancelDialog to delete it, and the header
// only declares that class.
WindowPrintEnvironment::~WindowPrintEnvironment() = default;

std::unique_ptr<PrintDevice> WindowPrintEnvironment::choosePrinter()
{
    return printers_.choosePrinter();
}

void WindowPrintEnvironment::openCancelDialog(std::function<void()> cancel)
{
    cancelDialog_ = std::make_unique<CancelDialog>(dialogs_, std::move(cancel));
}

void WindowPrintEnvironment::closeCancelDialog()
{
    cancelDialog_.reset();
}

void WindowPrintEnvironment::dispatchPendingInput()
{
    // The dispatch function may be empty, and calling an empty std::function would throw.
    if (dispatchInput_)
        dispatchInput_();
}

void printProgram(PrintEnvironment &environment, const NcProgram &program, MessageBoxes &messages)
{
    PrintJob job(environment);
    // A job that does not begin ends here without a message.
    if (!job.begin(listingDocumentName(program)))
        return;
    const PrintOutcome outcome = printListing(job, program);
    if (outcome.kind == PrintOutcome::Kind::Failed)
        messages.show("The program listing was not printed: " + outcome.error + ".",
                      kProgramCaption, MessageIcon::Error, MessageButtons::Ok);
}

} // namespace ruvize
