#include "qt/program_window.h"

#include "platform/message_box.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace ruvize {

ProgramWindow::ProgramWindow(QWidget *parent)
    : QMainWindow(parent), client_(new WindowWidget(this)), canvas_(new QMdiArea(client_))
{
    setWindowTitle(kProgramCaption);
    setCentralWidget(client_);
    client_->captionSink = [this](const QString &caption) { setWindowTitle(caption); };
    client_->sizeKind = [this] { return isMaximized() ? SizeKind::Maximized : SizeKind::Restored; };
    client_->setFocusPolicy(Qt::StrongFocus);
    canvas_->setBackground(QColor(128, 128, 128));
    frame_ = std::make_unique<MainWindow>(*client_, *this);
    client_->setWindow(frame_.get());
    SizeLimits limits;
    frame_->limitSize(limits);
    setMinimumSize(limits.minimumWidth, limits.minimumHeight);
    resize(640, 480);
    frame_->setDocumentTitle("Untitled");
}

ProgramWindow::~ProgramWindow()
{
    client_->setWindow(nullptr);
}

void ProgramWindow::buildMenus(const CommandTable &commands)
{
    menuBar()->clear();
    actions_.clear();
    std::map<std::string, QMenu *> menus;
    std::map<std::string, QMenu *> submenus;
    for (const MenuItem &item : commands.shownItems()) {
        QMenu *&menu = menus[item.menu];
        if (!menu)
            menu = menuBar()->addMenu(QString::fromStdString(item.menu));
        QMenu *target = menu;
        if (!item.submenu.empty()) {
            QMenu *&sub = submenus[item.menu + "/" + item.submenu];
            if (!sub)
                sub = menu->addMenu(QString::fromStdString(item.submenu));
            target = sub;
        }
        // The text after the tab is shown as the shortcut; it is no accelerator (the keys
        // reach the editor), so the action gets no shortcut.
        QAction *action = target->addAction(QString::fromStdString(item.text));
        const int id = item.id;
        connect(action, &QAction::triggered, this, [&commands, id] { commands.run(id); });
        actions_[id] = action;
    }
}

QAction *ProgramWindow::action(int command) const
{
    auto it = actions_.find(command);
    return it == actions_.end() ? nullptr : it->second;
}

void ProgramWindow::showAtStoredPlacement()
{
    const WindowPlacement placement = readMainWindowPlacement();
    setGeometry(placement.left, placement.top, std::max(placement.width, minimumWidth()),
                std::max(placement.height, minimumHeight()));
    if (placement.maximized)
        showMaximized();
    else
        showNormal();
    placed_ = true;
    frame_->moved();
}

void ProgramWindow::placeCanvas(const PixelRect &rect)
{
    canvas_->setGeometry(rect.left, rect.top, rect.width(), rect.height());
}

std::optional<WindowPlacement> ProgramWindow::currentPlacement() const
{
    if (!placed_)
        return std::nullopt;
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    return WindowPlacement{normal.x(), normal.y(), normal.width(), normal.height(), isMaximized()};
}

void ProgramWindow::closeEvent(QCloseEvent *event)
{
    if (closeQuery && !closeQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

void ProgramWindow::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    if (placed_)
        frame_->moved();
}

void ProgramWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (placed_ && event->type() == QEvent::WindowStateChange)
        frame_->moved();
}

} // namespace ruvize
