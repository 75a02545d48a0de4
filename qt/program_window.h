#pragma once

#include "qt/window_widget.h"
#include "ui/shell/main_window.h"
#include "ui/shell/menu_table.h"

#include <QMainWindow>
#include <QMdiArea>

#include <functional>
#include <map>
#include <memory>

namespace ruvize {

// The main window of the program on Qt: menu bar, the drawn frame with its toolbar strip and
// prompt line (the MainWindow), and the canvas in which the editor, simulation and manual
// control windows live as framed children.
class ProgramWindow : public QMainWindow, public MainWindowHost {
    Q_OBJECT
public:
    // The window's placement is read from and stored in the settings.
    explicit ProgramWindow(const Settings &settings, QWidget *parent = nullptr);
    ~ProgramWindow() override;

    MainWindow &frame() { return *frame_; }
    WindowWidget &client() { return *client_; }
    QMdiArea &canvasArea() { return *canvas_; }

    // The menu of the commands that exist, in menu order.
    void buildMenus(const CommandTable &commands);
    QAction *action(int command) const;

    // Shows the window where the stored placement puts it (maximized on the first start).
    void showAtStoredPlacement();

    // Asked when the window is about to close (File > Exit, the close box): false keeps the
    // program open.
    std::function<bool()> closeQuery;

    void placeCanvas(const PixelRect &rect) override;
    std::optional<WindowPlacement> currentPlacement() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    const Settings &settings_;
    WindowWidget *client_;
    QMdiArea *canvas_;
    std::unique_ptr<MainWindow> frame_;
    void noteFrameOffset();

    std::map<int, QAction *> actions_;
    bool placed_ = false;
    // Where the client area's corner lies from the frame's while the window is restored.
    QPoint frameOffset_;
};

} // namespace ruvize
