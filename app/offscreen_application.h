#pragma once

#include <QGuiApplication>

#include <cstdlib>

namespace ruvize {

// The Qt application of a verb that draws: fonts need one, the pictures need no display. Qt's
// offscreen platform is used unless the caller chose a platform.
class OffscreenApplication {
public:
    OffscreenApplication() : application_(argc_, argv_) {}
    OffscreenApplication(const OffscreenApplication &) = delete;
    OffscreenApplication &operator=(const OffscreenApplication &) = delete;

private:
    struct OffscreenPlatform {
        OffscreenPlatform()
        {
            if (!std::getenv("QT_QPA_PLATFORM"))
                setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
    };

    // In this order: the platform is chosen before Qt starts, and Qt keeps argc and argv.
    OffscreenPlatform platform_;
    int argc_ = 1;
    char name_[7] = "ruvize";
    char *argv_[2] = {name_, nullptr};
    QGuiApplication application_;
};

} // namespace ruvize
