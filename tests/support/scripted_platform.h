#pragma once

#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace ruvize::testing {

// A message box that records every message and answers from a script; with the script empty
// it answers the first button of the set (OK or Yes).
class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::string text;
        std::string caption;
        MessageIcon icon;
        MessageButtons buttons;
    };

    MessageAnswer show(const std::string &text, const std::string &caption, MessageIcon icon,
                       MessageButtons buttons) override;

    void answerNext(MessageAnswer answer) { answers_.push_back(answer); }
    const std::vector<Shown> &shown() const { return shown_; }
    std::vector<std::string> texts() const;
    void clear() { shown_.clear(); }

private:
    std::deque<MessageAnswer> answers_;
    std::vector<Shown> shown_;
};

// File dialogs that record their requests and return scripted choices (cancel when empty).
class ScriptedFileDialogs final : public FileDialogs {
public:
    std::optional<ChosenFile> openFile(const FileDialogRequest &request) override;
    std::optional<ChosenFile> saveFile(const FileDialogRequest &request) override;

    // Queues a choice: the path's last component becomes the name; an empty path cancels.
    void chooseNext(const std::string &path);
    const std::vector<FileDialogRequest> &requests() const { return requests_; }

private:
    std::optional<ChosenFile> next(const FileDialogRequest &request);
    std::deque<std::string> choices_;
    std::vector<FileDialogRequest> requests_;
};

// A clock that stands still until told to move, and moves a little on every read so that a
// loop waiting for time always ends.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t stepPerReadMicroseconds = 1)
        : stepPerRead_(stepPerReadMicroseconds)
    {
    }
    std::int64_t microseconds() override
    {
        now_ += stepPerRead_;
        return now_;
    }
    void advance(std::int64_t microseconds) { now_ += microseconds; }
    std::int64_t now() const { return now_; }

private:
    std::int64_t now_ = 0;
    std::int64_t stepPerRead_;
};

} // namespace ruvize::testing
