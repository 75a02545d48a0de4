#pragma once

#include "app/program_shell.h"
#include "qt/toolbar_widget.h"
#include "ui/shell/toolbar.h"

#include <QImage>
#include <QString>

#include <vector>

namespace ruvize::testing {

// A toolbar button as the manual shows it: the picture the toolbar draws for it at rest, the
// file it goes in (the bitmap's name without "_bitmap") and its caption.
struct ButtonPicture {
    QString file;
    QString caption;
    QImage image;
};

// Every button of the drawing and the wizard toolbar of a started program, in their order.
inline std::vector<ButtonPicture> toolbarPictures(ProgramShell &shell)
{
    std::vector<ButtonPicture> pictures;
    for (ToolbarWidget *widget : {shell.drawingToolbar(), shell.wizardToolbar()}) {
        Toolbar &toolbar = widget->toolbar();
        for (int i = 0; i < toolbar.buttonCount(); ++i) {
            toolbar.drawButton(i, Toolbar::Look::Normal);
            const int height = toolbar.buttonHeight();
            QString file = QString::fromStdString(toolbar.button(i).bitmap);
            file.remove("_bitmap");
            pictures.push_back(
                {file + ".png", QString::fromStdString(toolbar.button(i).caption).simplified(),
                 widget->qtCanvas().image().copy(0, i * height, toolbar.buttonWidth(), height)});
        }
    }
    return pictures;
}

} // namespace ruvize::testing
