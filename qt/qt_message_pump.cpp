/*
 * Waits for Qt events and dispatches them, one batch per call; false tells the caller's loop that
 * the application is closing.
 */
#include "qt/qt_message_pump.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace ruvize {

bool QtMessagePump::dispatchMessages()
{
    if (QCoreApplication::closingDown())
        return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return true;
}

} // namespace ruvize
