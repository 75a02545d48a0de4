#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // The window suite never needs a display: test discovery runs this program without the
    // test environment, so choose the offscreen platform here unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
