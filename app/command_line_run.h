#pragma once

#include "platform/clock.h"
#include "platform/message_box.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ruvize {

// The clock of the command-line runs: nobody watches them, so their waits pass at once; every
// read of the clock moves it on by a tenth of a second.
class CommandLineClock final : public Clock {
public:
    std::int64_t microseconds() override { return now_ += 100000; }

private:
    std::int64_t now_ = 0;
};

// Keeps the reader's messages so a verb can print the refusal as the file's result; questions
// take their default answer.
class RecordedMessages final : public MessageBoxes {
public:
    MessageAnswer show(const std::string &text, const std::string &, MessageIcon,
                       MessageButtons buttons) override
    {
        texts.push_back(text);
        if (buttons == MessageButtons::OverwriteCancel)
            return MessageAnswer::Cancel;
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ||
                       buttons == MessageButtons::RecoverDiscard
                   ? MessageAnswer::Yes
                   : MessageAnswer::Ok;
    }
    // The messages in one line, as the verbs print a refusal.
    std::string joined() const
    {
        std::string text;
        for (const std::string &t : texts)
            text += (text.empty() ? "" : " ") + t;
        return text;
    }

    std::vector<std::string> texts;
};

} // namespace ruvize
