#include "app/gui_main.h"

#include "qt/program_window.h"

#include <QApplication>

namespace ruvize {

int runWindowedProgram(int argc, char **argv)
{
    QApplication application(argc, argv);
    ProgramWindow window;
    window.show();
    return application.exec();
}

} // namespace ruvize
