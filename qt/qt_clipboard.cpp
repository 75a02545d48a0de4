/*
 * Exchanges text between the program's 8-bit strings and the desktop clipboard, taking one byte as
 * one Latin-1 character.
 */
#include "qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ruvize {

std::optional<std::string> QtClipboard::text()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData();
    // Contents without a text form, such as a lone picture, give nullopt instead of an empty
    // string.
    if (!data || !data->hasText())
        return std::nullopt;
    // The program's lines are plain 8-bit text.
    return clipboard->text().toLatin1().toStdString();
}

bool QtClipboard::setText(const std::string &text)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    clipboard->setText(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

} // namespace ruvize
