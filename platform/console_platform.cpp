#include "platform/console_platform.h"

#include <ostream>

namespace ruvize {

ConsoleMessageBoxes::ConsoleMessageBoxes(std::ostream &out) : out_(out) {}

MessageAnswer ConsoleMessageBoxes::show(const std::string &text, const std::string &, MessageIcon,
                                        MessageButtons buttons)
{
    out_ << text << '\n';
    // The default button of each set: the first one, except where that would destroy a file.
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
    case MessageButtons::RecoverDiscard:
        return MessageAnswer::Yes;
    case MessageButtons::OverwriteCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        break;
    }
    return MessageAnswer::Ok;
}

} // namespace ruvize
