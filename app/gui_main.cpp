#include "app/gui_main.h"

#include "app/program_shell.h"
#include "document/recovery_copy.h"
#include "qt/termination_signals.h"

#include <QApplication>

namespace ruvize {

int runWindowedProgram(int argc, char **argv, const std::string &file)
{
    QApplication application(argc, argv);
    ProgramShell shell;
    int endingSignal = 0;
    TerminationSignals terminations([&](int signal) {
        endingSignal = signal;
        shell.endBySignal(signal);
    });
    shell.start();
    if (!file.empty() && !endingSignal)
        shell.openGivenFile(file);
    if (!endingSignal)
        shell.keepRecoveryCopies(recoveryDirectory());
    // A signal during the start-up's message boxes ended only their loops.
    const int status = endingSignal ? 128 + endingSignal : application.exec();
    // The shell and its program go with the stack: the edit history's directory with them.
    if (!endingSignal)
        shell.endCleanly();
    return status;
}

} // namespace ruvize
