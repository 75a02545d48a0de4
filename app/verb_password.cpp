// `ruvize password`: sets the update password that guards Machine > Configure and the setup
// dialogs. Only its salted hash is stored, in zezerizo.ini of the current directory.
#include "app/verb_options.h"
#include "app/verbs.h"
#include "machine/update_password.h"
#include "platform/secret_memory.h"
#include "settings/settings.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace ruvize {
namespace {

// One line of standard input into a buffer that holds any password without growing (growth
// would leave a copy behind in freed memory); false at end of input.
bool readLine(std::string &line)
{
    line.reserve(kUpdatePasswordMaxBytes + 64);
    return static_cast<bool>(std::getline(std::cin, line));
}

// One line from the terminal with echo off; false at end of input.
bool readHidden(const char *prompt, std::string &line)
{
    std::cerr << prompt << std::flush;
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    const bool read = readLine(line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::cerr << '\n';
    }
    return read;
}

constexpr std::string_view kName = "password";

int runPassword(const std::vector<std::string> &arguments)
{
    if (!parseVerbArguments(arguments, {}))
        return usageError(kName, "");
    const CoreDumpsOff noCoreDumps;
    std::string password;
    std::string again;
    const WipedOnExit wipePassword(password);
    const WipedOnExit wipeAgain(again);
    bool given = false;
    if (::isatty(STDIN_FILENO)) {
        given = readHidden("New update password: ", password);
        if (given && readHidden("Type it again: ", again) && password != again) {
            std::cerr << "The two passwords differ; nothing was changed.\n";
            return 1;
        }
    } else {
        given = readLine(password);
    }
    if (!given || password.empty()) {
        std::cerr << "No password given; nothing was changed.\n";
        return 1;
    }
    if (const char *fault = updatePasswordFault(password)) {
        std::cerr << fault << " Nothing was changed.\n";
        return 1;
    }
    const Settings settings;
    if (!storeUpdatePassword(settings, password)) {
        std::cerr << "The password could not be stored in " << settings.mainSettingsPath() << ".\n";
        return 1;
    }
    std::cerr << "The update password was changed.\n";
    return 0;
}

} // namespace

Verb passwordVerb()
{
    return {kName, "", "set the update password (read twice without echo, or from standard input)",
            runPassword};
}

} // namespace ruvize
