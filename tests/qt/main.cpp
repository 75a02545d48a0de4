#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char **argv)
{
    // The window suite never needs a display: test discovery runs this program without the
    // test environment, so choose the offscreen platform here unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps its own settings (the file dialog's history and last folder) under the
    // configuration directory. Each run gets a fresh one, so the suite neither litters the
    // user's settings nor depends on what an earlier run, or the user, left there.
    std::string config =
        (std::filesystem::temp_directory_path() / "ruvize-qt-config-XXXXXX").string();
    if (!::mkdtemp(config.data()))
        return 2;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config));
    int status = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    std::error_code ignored;
    std::filesystem::remove_all(config, ignored);
    return status;
}
