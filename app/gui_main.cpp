#include "app/gui_main.h"

#include "qt/program_shell.h"

#include <QApplication>

namespace ruvize {

int runWindowedProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    ProgramShell shell;
    shell.start();
    return application.exec();
}

} // namespace ruvize
