#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace ruvize {

class Application;

// The routing rules that span the program's windows, as one application-wide event filter:
// Escape and the right button set the stop request from any of them, every other key goes to
// the application (accelerators, the coordinate entry of a running command, or the editor)
// whichever of them has the focus. While a run is in progress all other input is swallowed;
// paint events still flow. Dialogs and menus get their own input as usual.
class InputRouter : public QObject {
    Q_OBJECT
public:
    InputRouter(Application &application, QWidget *mainWindow, QObject *parent = nullptr);
    ~InputRouter() override;

    // A run is in progress: only the stop request gets through.
    void setRunning(bool running) { running_ = running; }
    bool running() const { return running_; }

    // The widget of the simulation window, which is told when the mouse moves elsewhere.
    void setSimulationWidget(QWidget *widget) { simulation_ = widget; }
    // The widgets of the drawing and the wizard toolbar, whose hints and raised buttons go
    // when the mouse moves elsewhere.
    void setToolbarWidgets(QWidget *drawing, QWidget *wizard)
    {
        drawingToolbar_ = drawing;
        wizardToolbar_ = wizard;
    }
    // Delivers queued input and paints during a run and reports whether a stop was asked for.
    bool pollStop();
    // The key that works the simulated board's emergency stop, at any time (a run and the
    // manual window included); none on a real board.
    static constexpr Qt::Key kSimulatedEmergencyStopKey = Qt::Key_F12;
    void setSimulatedEmergencyStop(std::function<void()> toggle)
    {
        simulatedEmergencyStop_ = std::move(toggle);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> simulatedEmergencyStop_;
    bool ours(QObject *watched) const;
    void tellToolbars(QObject *watched);

    Application &application_;
    QPointer<QWidget> mainWindow_;
    QPointer<QWidget> simulation_;
    QPointer<QWidget> drawingToolbar_;
    QPointer<QWidget> wizardToolbar_;
    bool running_ = false;
};

} // namespace ruvize
