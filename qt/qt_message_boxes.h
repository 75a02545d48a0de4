#pragma once

#include "platform/message_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace ruvize {

// Message boxes shown as modal Qt message boxes over their owner window.
class QtMessageBoxes final : public MessageBoxes {
public:
    explicit QtMessageBoxes(QWidget *owner = nullptr) : owner_(owner) {}

    // The window the boxes are modal to; none centres them on the screen.
    void setOwner(QWidget *owner) { owner_ = owner; }

    MessageAnswer show(const std::string &text, const std::string &caption, MessageIcon icon,
                       MessageButtons buttons) override;

private:
    QPointer<QWidget> owner_;
};

// Shows one message box over owner and waits for the answer; also used by dialogs for the
// messages they own.
MessageAnswer showQtMessageBox(QWidget *owner, const std::string &text, const std::string &caption,
                               MessageIcon icon, MessageButtons buttons);

// The standard buttons of a button set and the icon of a message icon.
QMessageBox::StandardButtons qtButtonsOf(MessageButtons buttons);
QMessageBox::Icon qtIconOf(MessageIcon icon);

} // namespace ruvize
