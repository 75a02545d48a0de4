#include "qt/input_router.h"

#include "qt/key_mapping.h"
#include "ui/application.h"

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
    if (qobject_cast<QMenu *>(widget) || qobject_cast<QMenuBar *>(widget))
        return false;
    return widget->window() == mainWindow_;
}

bool InputRouter::pollStop()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return application_.StopFlag;
}

bool InputRouter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && (running_ || ours(watched))) {
            application_.StopFlag = true;
            return true;
        }
        if (running_)
            return true;
        if (!ours(watched))
            return false;
        const KeyPress press = keyPressOf(*key);
        if (press.key == Key::Other)
            return false;
        application_.keyPressed(press);
        return true;
    }
    case QEvent::ShortcutOverride:
        // During a run no menu shortcut may start anything.
        return running_;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && (running_ || ours(watched)))
            application_.StopFlag = true;
        return running_;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
        return running_;
    case QEvent::MouseMove: {
        if (running_)
            return true;
        if (application_.mouseLeftSimulation && ours(watched) && simulation_ &&
            watched != simulation_.data())
            application_.mouseLeftSimulation();
        return false;
    }
    default:
        return false;
    }
}

} // namespace ruvize
