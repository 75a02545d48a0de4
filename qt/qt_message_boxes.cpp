#include "qt/qt_message_boxes.h"

namespace ruvize {

QMessageBox::StandardButtons qtButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RecoverDiscard:
        // Relabelled Recover and Discard; the Cancel is hidden and answers Escape and the
        // title bar's close.
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::OverwriteCancel:
        return QMessageBox::Yes | QMessageBox::Cancel; // Yes relabelled Overwrite
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon qtIconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

namespace {

// A box closed without a button (window close, Escape) answers as its escape button would:
// Cancel where there is one, No for Yes/No, OK for a plain message.
MessageAnswer dismissedAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
    case MessageButtons::OverwriteCancel:
    case MessageButtons::RecoverDiscard: // neither: the copy waits for the next start
        return MessageAnswer::Cancel;
    }
    return MessageAnswer::Cancel;
}

} // namespace

MessageAnswer showQtMessageBox(QWidget *owner, const std::string &text, const std::string &caption,
                               MessageIcon icon, MessageButtons buttons)
{
    // Qt shows the program's name in place of an empty title; a blank one stays blank.
    const QString title = caption.empty() ? QStringLiteral(" ") : QString::fromStdString(caption);
    QMessageBox box(qtIconOf(icon), title, QString::fromStdString(text), qtButtonsOf(buttons),
                    owner);
    // Plain text: a message may quote a file name or a program line, never markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(buttons == MessageButtons::YesNo ||
                                 buttons == MessageButtons::YesNoCancel ||
                                 buttons == MessageButtons::RecoverDiscard
                             ? QMessageBox::Yes
                         : buttons == MessageButtons::OverwriteCancel ? QMessageBox::Cancel
                                                                      : QMessageBox::Ok);
    if (buttons == MessageButtons::OverwriteCancel)
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Overwrite"));
    if (buttons == MessageButtons::RecoverDiscard) {
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Recover"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Discard"));
        // Left to itself the box would take Discard as its escape button, so Escape or the
        // title bar's close would delete the copy. The unseen Cancel answers them instead.
        box.button(QMessageBox::Cancel)->hide();
        box.setEscapeButton(box.button(QMessageBox::Cancel));
    }
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return dismissedAnswer(buttons);
    }
}

MessageAnswer QtMessageBoxes::show(const std::string &text, const std::string &caption,
                                   MessageIcon icon, MessageButtons buttons)
{
    return showQtMessageBox(owner_.data(), text, caption, icon, buttons);
}

} // namespace ruvize
