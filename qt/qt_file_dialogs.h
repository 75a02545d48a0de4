#pragma once

#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

namespace ruvize {

// Open and save dialogs realised by Qt's own file dialog (not the desktop's native one), so
// that the filter matches names case-insensitively and the dialog behaves the same on every
// desktop.
class QtFileDialogs final : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget *owner = nullptr) : owner_(owner) {}
    void setOwner(QWidget *owner) { owner_ = owner; }

    std::optional<ChosenFile> openFile(const FileDialogRequest &request) override;
    std::optional<ChosenFile> saveFile(const FileDialogRequest &request) override;

private:
    QPointer<QWidget> owner_;
};

// Sets up a dialog for a request: title, filter, default extension, start folder and file,
// whether the file must exist and whether overwriting asks first.
void configureFileDialog(QFileDialog &dialog, const FileDialogRequest &request,
                         QFileDialog::AcceptMode mode);

// The Qt filter text of a request, e.g. "RU Vize programs (*.NCM)"; empty without a pattern.
QString qtFilterOf(const FileDialogRequest &request);

// The chosen file of a dialog's accepted path.
ChosenFile chosenFileOf(const QString &path);

} // namespace ruvize
