#pragma once

#include <optional>
#include <string>

namespace ruvize {

// What the open and save dialogs are asked for; the fields follow the classic common dialogs.
struct FileDialogRequest {
    std::string title;
    std::string filterName;        // e.g. "RU Vize programs"
    std::string filterPattern;     // e.g. "*.ncm"
    std::string defaultExtension;  // appended when the typed name has none, e.g. "NCM"
    std::string initialDirectory;  // absolute path
    std::string initialFile;       // preset file name (save dialogs)
    bool mustExist = false;        // the chosen file (open) or its directory (save) must exist
    bool confirmOverwrite = false; // ask before choosing an existing file (save)
};

// The chosen file: its full path and its bare name (shown as the document title).
struct ChosenFile {
    std::string path;
    std::string name;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Empty when the operator cancels.
    [[nodiscard]] virtual std::optional<ChosenFile> openFile(const FileDialogRequest &request) = 0;
    [[nodiscard]] virtual std::optional<ChosenFile> saveFile(const FileDialogRequest &request) = 0;
};

} // namespace ruvize
