#include "qt/input_router.h"

#include "qt/key_mapping.h"
#include "ui/shell/application.h"
#include "ui/shell/toolbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

namespace ruvize {

InputRouter::InputRouter(Application &application, QWidget *mainWindow, QObject *parent)
    : QObject(parent), application_(application), mainWindow_(mainWindow)
{
    qApp->installEventFilter(this);
}

InputRouter::~InputRouter()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool InputRouter::ours(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !mainWindow_)
        return false;
    // The menus handle their own keys, but during a run they may not open.
    if (!running_ && (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget)))
        return false;
    return widget->window() == mainWindow_;
}

void InputRouter::tellToolbars(QObject *watched)
{
    Toolbar *drawing = application_.drawingToolbar();
    Toolbar *wizard = application_.wizardToolbar();
    if (watched == drawingToolbar_.data()) {
        if (wizard)
            wizard->dropHover();
        return;
    }
    if (watched == wizardToolbar_.data()) {
        if (drawing)
            drawing->dropHover();
        return;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool overCanvas =
        simulation_ && widget && (widget == simulation_ || simulation_->isAncestorOf(widget));
    for (Toolbar *toolbar : {drawing, wizard}) {
        if (!toolbar)
            continue;
        if (overCanvas)
            toolbar->removeHint(0);
        else
            toolbar->dropHover();
    }
}

bool InputRouter::pollStop()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return application_.stopRequested();
}

bool InputRouter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                       type == QEvent::ShortcutOverride || type == QEvent::MouseButtonPress ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseMove || type == QEvent::Wheel;
    // The simulated emergency stop works over every window, the fault box it raises included,
    // so that it can always be released again.
    if (type == QEvent::KeyPress && simulatedEmergencyStop_ &&
        static_cast<QKeyEvent *>(event)->key() == kSimulatedEmergencyStopKey) {
        if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
            simulatedEmergencyStop_();
        return true;
    }
    // Dialogs and message boxes (a run's own included) and the menus handle their input.
    if (!input || !ours(watched))
        return false;
    switch (type) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            application_.requestStop();
            return true;
        }
        if (running_)
            return true;
        // An open menu takes the keys: those it has no use for, it hands to the menu bar,
        // from which they would reach the main window and type into the program.
        if (QApplication::activePopupWidget())
            return false;
        const KeyPress press = keyPressOf(*key);
        if (press.key == Key::Other)
            return false;
        application_.keyPressed(press);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton)
            application_.requestStop();
        return running_;
    }
    case QEvent::MouseMove:
        if (running_)
            return true;
        tellToolbars(watched);
        if (simulation_ && watched != simulation_.data())
            application_.reportMouseLeftSimulation();
        return false;
    default:
        // During a run nothing else gets through, menu shortcuts included.
        return running_;
    }
}

} // namespace ruvize
