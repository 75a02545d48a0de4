/*
 * Runs open and save dialogs for a FileDialogRequest and returns the chosen path, or nullopt when
 * the operator cancels. Both directions go through runFileDialog, which configures a QFileDialog
 * from the request, repeats it while a required folder is missing, and hands the accepted path to
 * chosenFileOf.
 */
#include "qt/qt_file_dialogs.h"

#include "qt/qt_message_boxes.h"

#include <QDir>
#include <QFileInfo>

namespace ruvize {

QString qtFilterOf(const FileDialogRequest &request)
{
    if (request.filterPattern.empty())
        return {};
    // Classic filters separate patterns with ';', Qt with spaces.
    QString patterns = QString::fromStdString(request.filterPattern);
    patterns.replace(';', ' ');
    // simplified() trims the ends and joins runs of spaces, so "*.A; *.B" becomes "*.A *.B".
    return QString::fromStdString(request.filterName) + " (" + patterns.simplified() + ")";
}

void configureFileDialog(QFileDialog &dialog, const FileDialogRequest &request,
                         QFileDialog::AcceptMode mode)
{
    // Set first, because Qt wants this option chosen before other properties of the dialog change.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(mode);
    dialog.setWindowTitle(QString::fromStdString(request.title));
    if (QString filter = qtFilterOf(request); !filter.isEmpty())
        dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!request.initialDirectory.empty())
        dialog.setDirectory(QString::fromStdString(request.initialDirectory));
    // Comes after the folder, since a bare file name is taken relative to the dialog's current
    // directory.
    if (!request.initialFile.empty())
        dialog.selectFile(QString::fromStdString(request.initialFile));
    if (mode == QFileDialog::AcceptOpen)
        dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    else
        dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
}

ChosenFile chosenFileOf(const QString &path)
{
    QFileInfo info(path);
    // cleanPath works on the text alone, so the file need not exist yet: /a/b/../c.ncm gives the
    // path /a/c.ncm and the name c.ncm.
    return {QDir::cleanPath(info.absoluteFilePath()).toStdString(), info.fileName().toStdString()};
}

namespace {

std::optional<ChosenFile> runFileDialog(QWidget *owner, const FileDialogRequest &request,
                                        QFileDialog::AcceptMode mode)
{
    // One dialog serves all rounds of the loop, so what the operator has set in it is still there
    // after a refusal.
    QFileDialog dialog(owner);
    configureFileDialog(dialog, request, mode);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        QString path = dialog.selectedFiles().constFirst();
        // Qt's save dialog accepts a name in a folder that does not exist; the request asks
        // for the folder to exist, so say so and let the operator choose again.
        if (mode == QFileDialog::AcceptSave && request.mustExist &&
            !QFileInfo(path).absoluteDir().exists()) {
            showQtMessageBox(
                &dialog,
                QDir::toNativeSeparators(QFileInfo(path).absolutePath()).toStdString() +
                    "\nThe folder does not exist.",
                request.title, MessageIcon::Warning, MessageButtons::Ok);
            continue;
        }
        return chosenFileOf(path);
    }
}

} // namespace

std::optional<ChosenFile> QtFileDialogs::openFile(const FileDialogRequest &request)
{
    // The pointer is null once the owner has been destroyed; the dialog then opens without a
    // parent.
    return runFileDialog(owner_.data(), request, QFileDialog::AcceptOpen);
}

std::optional<ChosenFile> QtFileDialogs::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(owner_.data(), request, QFileDialog::AcceptSave);
}

} // namespace ruvize
