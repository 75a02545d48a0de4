#pragma once

#include <QMainWindow>

namespace ruvize {

// The main window of the program.
class ProgramWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit ProgramWindow(QWidget* parent = nullptr);
};

} // namespace ruvize
