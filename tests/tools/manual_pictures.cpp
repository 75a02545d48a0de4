// Writes the pictures of the toolbar buttons that the operator's manual shows, as the program
// draws them, into a folder (docs/manual/toolbar):
//     build/tests/manual_pictures docs/manual/toolbar
// The window suite checks that the manual's pictures are still these.

#include "qt/toolbar_pictures.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: manual_pictures FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program's settings and edit history go to a folder of this run, removed at the end.
    std::string scratch =
        (std::filesystem::temp_directory_path() / "ruvize-pictures-XXXXXX").string();
    if (!::mkdtemp(scratch.data()))
        return 2;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(scratch));
    int status = 0;
    {
        QApplication app(argc, argv);
        ruvize::ProgramShell shell(nullptr, nullptr, scratch, scratch);
        shell.start();
        QApplication::processEvents();
        const QDir folder(QString::fromLocal8Bit(argv[1]));
        for (const ruvize::testing::ButtonPicture &picture :
             ruvize::testing::toolbarPictures(shell)) {
            if (!picture.image.save(folder.filePath(picture.file), "PNG")) {
                std::fprintf(stderr, "manual_pictures: cannot write %s\n",
                             qPrintable(folder.filePath(picture.file)));
                status = 1;
            }
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
