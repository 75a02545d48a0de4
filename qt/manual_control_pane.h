#pragma once

#include "qt/window_widget.h"
#include "ui/manual/manual_control_window.h"
#include "ui/shell/button_picture.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace ruvize {

class Machine;
class MessageBoxes;

// The button pictures of the program's resources (":/buttons/<name>").
class ResourceButtonPictures final : public ButtonPictureSource {
public:
    std::optional<Raster> picture(const std::string &name) override;
};

// The Qt widget of the manual control window: it shows the window, serves it 20 times a second,
// watches a running jog every millisecond, and ends a held button whenever the press can no longer
// end by itself (the mouse taken by another window, the window deactivated, another mouse button,
// the window hidden).
class ManualControlPane final : public WindowWidget {
    Q_OBJECT
public:
    ManualControlPane(Machine &machine, MessageBoxes &messages, bool inchProgram,
                      std::function<void()> close, QWidget *parent = nullptr);
    ~ManualControlPane() override;

    ManualControlWindow &window() { return *window_; }
    // A run owns the machine: the held button ends and the timer service waits meanwhile.
    void pauseForRun(bool paused);

    void captureMouse() override;
    void releaseMouse() override;
    bool holdsMouseCapture() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Starts or stops the jog watch after whatever may have started or ended a jog.
    void watchJog();

    ResourceButtonPictures pictures_;
    std::unique_ptr<ManualControlWindow> window_;
    QTimer timer_;
    QTimer jogWatch_;
    // The window-system time up to which the last button's action kept the window busy.
    static constexpr qint64 kBusyMilliseconds = 100;
    quint64 busyUntil_ = 0;
};

} // namespace ruvize
