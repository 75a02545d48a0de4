// `ruvize password`: sets the update password that guards Machine > Configure and the setup
// dialogs. Only its salted hash is stored, in zezerizo.ini of the current directory.
#include "app/verbs.h"
#include "machine/update_password.h"
#include "settings/settings.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <optional>
#include <string>

namespace ruvize {
namespace {

// One line from the terminal with echo off; none at end of input.
std::optional<std::string> readHidden(const char *prompt)
{
    std::cerr << prompt << std::flush;
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    if (!read)
        return std::nullopt;
    return line;
}

int runPassword(const std::vector<std::string> &arguments)
{
    if (!arguments.empty()) {
        std::cerr << "Usage: ruvize password\n";
        return 2;
    }
    std::optional<std::string> password;
    if (::isatty(STDIN_FILENO)) {
        password = readHidden("New update password: ");
        const std::optional<std::string> again = readHidden("Type it again: ");
        if (password && again && *password != *again) {
            std::cerr << "The two passwords differ; nothing was changed.\n";
            return 1;
        }
    } else {
        std::string line;
        if (std::getline(std::cin, line))
            password = line;
    }
    if (!password || password->empty()) {
        std::cerr << "No password given; nothing was changed.\n";
        return 1;
    }
    const Settings settings;
    if (!storeUpdatePassword(settings, *password)) {
        std::cerr << "The password could not be stored in " << settings.mainSettingsPath() << ".\n";
        return 1;
    }
    std::cerr << "The update password was changed.\n";
    return 0;
}

const VerbRegistration registration{
    {"password", "", "set the update password (read twice without echo, or from standard input)",
     runPassword}};

} // namespace
} // namespace ruvize
