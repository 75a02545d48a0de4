#pragma once

#include "platform/message_box.h"

namespace ruvize::fuzz {

// Messages of a fuzzing run go nowhere (printing each would slow the run to a crawl); every
// question is answered No (or Cancel), so nothing is ever saved behind the target's back.
class SilentMessages final : public MessageBoxes {
public:
    MessageAnswer show(const std::string &, const std::string &, MessageIcon,
                       MessageButtons buttons) override
    {
        switch (buttons) {
        case MessageButtons::Ok:
            return MessageAnswer::Ok;
        case MessageButtons::OkCancel:
            return MessageAnswer::Cancel;
        default:
            return MessageAnswer::No;
        }
    }
};

} // namespace ruvize::fuzz
