#pragma once

#include <string>

namespace ruvize {

// The caption every message box carries unless the caller names another.
inline constexpr const char *kProgramCaption = "DI Vevo Zedaradir Adozivoz";

enum class MessageIcon { None, Information, Warning, Error, Question };
// RecoverDiscard: the offer of a recovery copy; Recover answers Yes, Discard No, and a box
// closed without a choice Cancel. OverwriteCancel: the question before a file is overwritten;
// Overwrite answers Yes, Cancel (the default, also for a box closed without a choice) Cancel.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RecoverDiscard, OverwriteCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Modal message boxes. The system shows every message through this interface so that the
// program, the command-line verbs and the tests can each answer in their own way.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(const std::string &text, const std::string &caption,
                               MessageIcon icon, MessageButtons buttons) = 0;

    // The common case: an OK box with the program's caption.
    void inform(const std::string &text, MessageIcon icon = MessageIcon::Information,
                const std::string &caption = kProgramCaption)
    {
        show(text, caption, icon, MessageButtons::Ok);
    }
};

} // namespace ruvize
