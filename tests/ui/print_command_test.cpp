/*
 * Runs printProgram over a real program document with a recording printer, fake dialogs and
 * scripted message boxes, and checks how a job ends when it is cancelled, fails or is not
 * confirmed. Each test wraps the printer dialog and the dialog host in a WindowPrintEnvironment,
 * then reads the outcome from the fixture's log, host and messages. The log belongs to the
 * fixture, so it can still be read after the device has been given away.
 */
#include "../print/recording_print_device.h"
#include "document/nc_program.h"
#include "platform/print_device.h"
#include "support/fake_dialog_host.h"
#include "support/scripted_platform.h"
#include "support/temp_dir.h"
#include "ui/shell/print_command.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::FakeDialogHost;
using testing::RecordingPrintDevice;
using testing::ScriptedMessageBoxes;
using testing::TempDir;

// A print dialog that hands out its printer once.
class OnePrinter final : public PrinterDialog {
public:
    std::unique_ptr<PrintDevice> choosePrinter() override { return std::move(printer); }
    // Null until a test fills it and null again after one call, since moving from a unique_ptr
    // empties it. A null printer plays the dialog that was not confirmed.
    std::unique_ptr<PrintDevice> printer;
};

class PrintCommandTest : public ::testing::Test {
protected:
    PrintCommandTest() : program(messages, dir.path())
    {
        for (int i = 1; i <= 300; ++i)
            program.appendLine("N" + std::to_string(i * 10) + " G00 X1");
    }

    // The order matters: program is constructed from messages and dir.path(), so both must be
    // declared, and thus built, before it.
    TempDir dir;
    ScriptedMessageBoxes messages;
    NcProgram program;
    RecordingPrintDevice::Log log;
    OnePrinter printers;
    FakeDialogHost host;
};

TEST_F(PrintCommandTest, CancelButtonPressedDuringTheLinesAbortsTheListing)
{
    auto device = std::make_unique<RecordingPrintDevice>(log);
    printers.printer = std::move(device);
    int dispatches = 0;
    WindowPrintEnvironment environment(printers, host, [&] {
        // The operator presses Cancel while the code lines print.
        if (++dispatches == 100) {
            // A failed ASSERT leaves only this lambda, not the test, but it keeps front() from
            // running on an empty list.
            ASSERT_EQ(host.modeless().size(), 1u);
            host.modeless().front()->click(kCancelId);
        }
    });
    printProgram(environment, program, messages);

    EXPECT_EQ(host.opened(), std::vector<std::string>{"PrintCancel_dialog"});
    EXPECT_EQ(host.destroyedModeless(), 1) << "the cancel dialog closes with the job";
    EXPECT_TRUE(log.aborted);
    EXPECT_FALSE(log.ended);
    EXPECT_EQ(dispatches, 100) << "nothing more is written after Cancel";
    EXPECT_TRUE(messages.shown().empty()) << "a cancelled listing is no error";
}

TEST_F(PrintCommandTest, PrintingSystemErrorIsShownInAMessageBox)
{
    auto device = std::make_unique<RecordingPrintDevice>(log);
    // Has to be set before the move below, after which device is null.
    device->failStart = true;
    printers.printer = std::move(device);
    WindowPrintEnvironment environment(printers, host, nullptr);
    printProgram(environment, program, messages);
    ASSERT_EQ(messages.texts(), std::vector<std::string>{
                                    "The program listing was not printed: the printer went away."});
    EXPECT_TRUE(log.texts.empty());
}

TEST_F(PrintCommandTest, DialogNotConfirmedPrintsNothingAndSaysNothing)
{
    WindowPrintEnvironment environment(printers, host, nullptr);
    printProgram(environment, program, messages);
    EXPECT_TRUE(host.opened().empty());
    EXPECT_TRUE(messages.shown().empty());
}

} // namespace
} // namespace ruvize
