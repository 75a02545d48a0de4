#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace ruvize::testing {

// Runs act on the next modal window of type W as soon as it is shown, from inside its modal
// loop; call before the code that opens it. The act must close the window.
template <typename W> void whenModalShown(std::function<void(W *)> act)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *window = qobject_cast<W *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(window);
        }
    });
    timer->start();
}

} // namespace ruvize::testing
