/*
 * Stands in for the operator at message boxes and file dialogs: a test queues answers or paths
 * first, the program's calls use them up from the front, and the recorded calls are examined
 * afterwards. Opening and saving share one queue, so their choices must be queued in the order the
 * program will ask.
 */
#include "scripted_platform.h"

namespace ruvize::testing {

MessageAnswer ScriptedMessageBoxes::show(const std::string &text, const std::string &caption,
                                         MessageIcon icon, MessageButtons buttons)
{
    shown_.push_back({text, caption, icon, buttons});
    // A queued answer is returned as it is, without checking that the button set offers it.
    if (!answers_.empty()) {
        MessageAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ||
                   buttons == MessageButtons::RecoverDiscard ||
                   buttons == MessageButtons::OverwriteCancel
               ? MessageAnswer::Yes
               : MessageAnswer::Ok;
}

std::vector<std::string> ScriptedMessageBoxes::texts() const
{
    std::vector<std::string> result;
    for (const Shown &message : shown_)
        result.push_back(message.text);
    return result;
}

std::optional<ChosenFile> ScriptedFileDialogs::openFile(const FileDialogRequest &request)
{
    return next(request);
}

std::optional<ChosenFile> ScriptedFileDialogs::saveFile(const FileDialogRequest &request)
{
    return next(request);
}

void ScriptedFileDialogs::chooseNext(const std::string &path)
{
    choices_.push_back(path);
}

std::optional<ChosenFile> ScriptedFileDialogs::next(const FileDialogRequest &request)
{
    // Recorded before the choice is looked at, so cancelled dialogs are logged too.
    requests_.push_back(request);
    if (choices_.empty())
        return std::nullopt;
    std::string path = choices_.front();
    choices_.pop_front();
    // The empty entry has already been taken from the queue, so it cancels one dialog and no more.
    if (path.empty())
        return std::nullopt;
    // "/nc/part.nc" gets the name "part.nc"; a path without a slash is its own name.
    auto slash = path.find_last_of('/');
    return ChosenFile{path, slash == std::string::npos ? path : path.substr(slash + 1)};
}

} // namespace ruvize::testing
