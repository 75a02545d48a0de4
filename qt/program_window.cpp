#include "qt/program_window.h"

#include "platform/message_box.h"
#include "qt/program_icon.h"
#include "ui/shell/system_colours.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace ruvize {

ProgramWindow::ProgramWindow(const Settings &settings, QWidget *parent)
    : QMainWindow(parent), settings_(settings), client_(new WindowWidget(this)),
      canvas_(new QMdiArea(client_))
{
    setWindowTitle(kProgramCaption);
    setWindowIcon(programIcon());
    setCentralWidget(client_);
    client_->captionSink = [this](const QString &caption) { setWindowTitle(caption); };
    client_->sizeKind = [this] { return isMaximized() ? SizeKind::Maximized : SizeKind::Restored; };
    client_->setFocusPolicy(Qt::StrongFocus);
    // The canvas is a window of the program's kinds, whose background is the button face.
    canvas_->setBackground(QColor::fromRgb(kButtonFace));
    frame_ = std::make_unique<MainWindow>(*client_, *this, settings_);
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
    std::vector<PixelRect> screens;
    QList<QScreen *> all = QGuiApplication::screens();
    // The primary screen first: a window that is on none of them goes there.
    std::stable_partition(all.begin(), all.end(), [](QScreen *screen) {
        return screen == QGuiApplication::primaryScreen();
    });
    for (QScreen *screen : all) {
        const QRect area = screen->availableGeometry();
        screens.push_back({area.left(), area.top(), area.right() + 1, area.bottom() + 1});
    }
    const WindowPlacement placement = keptOnScreen(readMainWindowPlacement(settings_), screens);
    // The size is the client area's; the position is the frame's, so the title bar stands
    // where it stood and is never pushed off the top of the screen.
    resize(std::max(placement.width, minimumWidth()), std::max(placement.height, minimumHeight()));
    move(placement.left, placement.top);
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
    if (isMaximized() || isMinimized()) {
        // The restored client rectangle; its frame stands by the frame's margins above and
        // left of it, as last seen in the restored state.
        const QRect normal = normalGeometry();
        return WindowPlacement{normal.x() - frameOffset_.x(), normal.y() - frameOffset_.y(),
                               normal.width(), normal.height(), isMaximized()};
    }
    return WindowPlacement{x(), y(), width(), height(), false};
}

void ProgramWindow::noteFrameOffset()
{
    if (isVisible() && !isMaximized() && !isMinimized())
        frameOffset_ = geometry().topLeft() - pos();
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
    noteFrameOffset();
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
