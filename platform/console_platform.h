#pragma once

#include "platform/file_dialogs.h"
#include "platform/message_box.h"

#include <iosfwd>

namespace ruvize {

// The platform of the command-line verbs: messages go to standard error and every question
// takes its default answer, so a verb never waits for input.
class ConsoleMessageBoxes final : public MessageBoxes {
public:
    explicit ConsoleMessageBoxes(std::ostream &out);
    MessageAnswer show(const std::string &text, const std::string &caption, MessageIcon icon,
                       MessageButtons buttons) override;

private:
    std::ostream &out_;
};

// A command-line verb never picks files interactively.
class ConsoleFileDialogs final : public FileDialogs {
public:
    std::optional<ChosenFile> openFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<ChosenFile> saveFile(const FileDialogRequest &) override { return std::nullopt; }
};

} // namespace ruvize
