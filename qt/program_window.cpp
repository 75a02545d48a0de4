#include "qt/program_window.h"

namespace ruvize {

ProgramWindow::ProgramWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("RU Vize - Untitled");
    resize(800, 600);
}

} // namespace ruvize
