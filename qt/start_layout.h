#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ruvize {

// A window manager may give the main window its real size (maximized, say) only after the
// start-up has laid out the editor and simulation windows for the size it asked for. Until
// the operator first presses a key or a mouse button, each new size of the canvas lays the
// windows of the start out again; from then on they keep the size the operator gives them.
class StartLayout final : public QObject {
    Q_OBJECT
public:
    StartLayout(QWidget &canvas, std::function<void()> layOut, QObject *parent = nullptr);
    ~StartLayout() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finish();

    QPointer<QWidget> canvas_;
    std::function<void()> layOut_;
    bool finished_ = false;
};

} // namespace ruvize
