#pragma once

#include "platform/dialog_host.h"
#include "print/print_job.h"

#include <functional>
#include <memory>

namespace ruvize {

class MessageBoxes;
class NcProgram;
class PrinterDialog;

// A print job inside the windowed program: the system print dialog, the modeless cancel
// dialog "PrintCancel_dialog" over the main window, and the input dispatch between lines.
class WindowPrintEnvironment final : public PrintEnvironment {
public:
    WindowPrintEnvironment(PrinterDialog &printers, DialogHost &dialogs,
                           std::function<void()> dispatchInput);
    ~WindowPrintEnvironment() override;

    std::unique_ptr<PrintDevice> choosePrinter() override;
    void openCancelDialog(std::function<void()> cancel) override;
    void closeCancelDialog() override;
    void dispatchPendingInput() override;

private:
    class CancelDialog;

    PrinterDialog &printers_;
    DialogHost &dialogs_;
    std::function<void()> dispatchInput_;
    std::unique_ptr<CancelDialog> cancelDialog_;
};

// The cancel dialog's template.
const DialogTemplate &printCancelTemplate();

// File > Print: prints the program's listing. A listing the printing system failed to print
// is reported in a message box, so that it never looks printed.
void printProgram(PrintEnvironment &environment, const NcProgram &program, MessageBoxes &messages);

} // namespace ruvize
