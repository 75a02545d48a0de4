/*
 * Repeats the start-up layout whenever the canvas is resized, until the first key or mouse press
 * ends this for good.
 */
#include "qt/start_layout.h"

#include <QApplication>
#include <QEvent>

namespace ruvize {

StartLayout::StartLayout(QWidget &canvas, std::function<void()> layOut, QObject *parent)
    : QObject(parent), canvas_(&canvas), layOut_(std::move(layOut))
{
    // Filtering on the application shows the events of all its widgets, so a press in any of them
    // counts.
    qApp->installEventFilter(this);
}

StartLayout::~StartLayout()
{
    finish();
}

void StartLayout::finish()
{
    if (finished_)
        return;
    finished_ = true;
    // The application object may already be gone when the destructor calls this.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool StartLayout::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        if (watched == canvas_.data() && layOut_)
            layOut_();
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        finish();
        break;
    default:
        break;
    }
    // Events are only watched; each goes on to its receiver.
    return false;
}

} // namespace ruvize
